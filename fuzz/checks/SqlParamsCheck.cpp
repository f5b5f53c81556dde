#include "fuzz/checks/FuzzChecks.h"

#include "hostdb/Translator.h"
#include "platform/db/SqlParams.h"

#include <QHash>

namespace korvo::fuzz {

namespace {

bool isAsciiNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
        || u == u'_';
}

} // namespace

// The module's parameter scan agrees with the database's reading of the same
// text: a parameter the module binds is a placeholder there (not text of a
// literal or comment), and a placeholder there is one the module binds.
QString checkSqlParams(QByteArrayView input)
{
    const QString sql = QString::fromUtf8(input);
    const QList<SqlParamToken> params = sqlParamTokens(sql);
    sqlParamNames(sql);
    sqlIsEmpty(sql);

    qsizetype previous = -1;
    for (const SqlParamToken &p : params) {
        if (p.position <= previous || p.position >= sql.size() || sql.at(p.position) != u':'
            || sql.mid(p.position + 1, p.name.size()) != p.name || p.name.isEmpty())
            return QStringLiteral("parameter '%1' at %2 is not where it says").arg(p.name).arg(p.position);
        previous = p.position;
    }

    hostdb::OracleError error;
    const QList<hostdb::Token> tokens = hostdb::tokenize(sql, &error);
    if (error.isError())
        return {}; // the database refuses the text whatever is bound
    QHash<qsizetype, QString> binds; // colon position -> name, as the database reads it
    for (const hostdb::Token &t : tokens) {
        if (t.kind == hostdb::Token::Bind)
            binds.insert(t.start, t.text);
    }
    for (const SqlParamToken &p : params) {
        const auto it = binds.constFind(p.position);
        if (it == binds.cend() || !it->startsWith(p.name))
            return QStringLiteral("parameter '%1' at %2 is no placeholder for the database:\n%3")
                .arg(p.name).arg(p.position).arg(sql);
    }
    for (auto it = binds.cbegin(); it != binds.cend(); ++it) {
        const qsizetype colon = it.key();
        if (!isAsciiNameChar(it->at(0)) || (colon > 0 && sql.at(colon - 1) == u':'))
            continue;
        bool found = false;
        for (const SqlParamToken &p : params)
            found = found || p.position == colon;
        if (!found)
            return QStringLiteral("placeholder '%1' at %2 is not bound by the module:\n%3")
                .arg(*it).arg(colon).arg(sql);
    }
    return {};
}

} // namespace korvo::fuzz
