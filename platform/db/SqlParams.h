#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korvo {

// One ":name" of a statement: the name as written and where its colon is.
struct SqlParamToken
{
    QString name;
    qsizetype position = 0;
};

// The parameters of a statement in order of appearance. String literals,
// quoted identifiers and comments hold none, "::" is a cast and ":=" an
// assignment; a name is a run of ASCII letters, digits and underscores, so
// ":1" is the parameter "1".
QList<SqlParamToken> sqlParamTokens(const QString &sql);

// True when the text holds nothing but blanks and comments: no statement.
bool sqlIsEmpty(const QString &sql);

// Distinct parameter names, compared case-insensitively, first spelling kept.
QStringList sqlParamNames(const QString &sql);

} // namespace korvo
