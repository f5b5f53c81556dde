#pragma once

#include <QCoreApplication>
#include <QString>

namespace korvo {
class Error;
}

// Why the database did not take a save, in the clerk's words: the reasons a
// site meets (busy, read-only, no right to write, connection lost) are said
// plainly; any other refusal has no words of its own (empty) and is shown
// with the database's text.
class SaveFailure
{
    Q_DECLARE_TR_FUNCTIONS(SaveFailure)

public:
    static QString reason(const QString &databaseText);
    // Sets the error's context: what failed, why in words when there are
    // some, and below, which rows (or value) it was.
    static void explain(korvo::Error &error, const QString &whatFailed, const QString &which = {});
};
