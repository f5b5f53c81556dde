#pragma once

// A statement's shape as hostdb's tokenizer reads it: every token but the
// contents of its string literals. Two statements built from different typed
// values must have the same shape, or the typed text got out of its literal.

#include <QString>
#include <QStringList>

namespace korvo::fuzz {

struct Shape
{
    bool ok = false;      // false: the tokenizer refused the text
    QString error;        // the tokenizer's error when !ok
    QStringList tokens;   // one entry per token, literals as "'…'"
    QStringList literals; // the literals' contents, in order
};

Shape shapeOf(const QString &sql);

// Empty when both have the same shape, else the first difference.
QString compareShapes(const QString &expectedSql, const QString &actualSql);

} // namespace korvo::fuzz
