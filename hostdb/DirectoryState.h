#pragma once

// What the sessions on one directory share in this process: the lock, and
// the statements they report while a test observes them.

#include <QList>
#include <QMutex>
#include <QString>
#include <QVariant>

#include <memory>

namespace hostdb {

// One statement as the driver received it: the text before any translation
// and the bound values by placeholder name (without the colon: "empresa", "1").
struct ObservedStatement
{
    QString text;
    QVariantMap binds;
};

// What every session on one directory shares in this process.
struct DirectoryState
{
    QMutex mutex;
    bool observing = false;
    QList<ObservedStatement> statements;
    bool scratch = false; // a test's throwaway database: no syncing to disk
};

std::shared_ptr<DirectoryState> directoryState(const QString &directory);

} // namespace hostdb
