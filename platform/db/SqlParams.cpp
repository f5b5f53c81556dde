#include "platform/db/SqlParams.h"

namespace korvo {

namespace {

bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')
        || (u >= u'0' && u <= u'9') || u == u'_';
}

// Index just past a quoted run that opens at i; a doubled quote stays inside.
qsizetype skipQuoted(const QString &sql, qsizetype i, QChar quote)
{
    const qsizetype n = sql.size();
    ++i;
    while (i < n) {
        if (sql.at(i) == quote) {
            if (i + 1 < n && sql.at(i + 1) == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return n;
}

// Index just past a "--" or "/* */" comment that opens at i; i itself when
// none does.
qsizetype skipComment(const QString &sql, qsizetype i)
{
    const qsizetype n = sql.size();
    if (i + 1 >= n)
        return i;
    if (sql.at(i) == u'-' && sql.at(i + 1) == u'-') {
        const qsizetype end = sql.indexOf(u'\n', i);
        return end < 0 ? n : end + 1;
    }
    if (sql.at(i) == u'/' && sql.at(i + 1) == u'*') {
        const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

} // namespace

QList<SqlParamToken> sqlParamTokens(const QString &sql)
{
    QList<SqlParamToken> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            i = skipQuoted(sql, i, c);
        } else if (const qsizetype past = skipComment(sql, i); past > i) {
            i = past;
        } else if (c == u':') {
            if (i + 1 < n && sql.at(i + 1) == u':') {
                i += 2;   // a cast, not a parameter
                continue;
            }
            qsizetype end = i + 1;
            while (end < n && isNameChar(sql.at(end)))
                ++end;
            if (end > i + 1)
                tokens.append({sql.mid(i + 1, end - i - 1), i});
            i = end > i + 1 ? end : i + 1;
        } else {
            ++i;
        }
    }
    return tokens;
}

bool sqlIsEmpty(const QString &sql)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (const qsizetype past = skipComment(sql, i); past > i) {
            i = past;
        } else {
            return false;
        }
    }
    return true;
}

QStringList sqlParamNames(const QString &sql)
{
    QStringList names;
    for (const SqlParamToken &token : sqlParamTokens(sql)) {
        if (!names.contains(token.name, Qt::CaseInsensitive))
            names.append(token.name);
    }
    return names;
}

} // namespace korvo
