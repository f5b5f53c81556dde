#include "fuzz/checks/FuzzChecks.h"
#include "fuzz/checks/StatementShape.h"

#include "hostdb/Translator.h"

namespace korvo::fuzz {

namespace {

// Every non-empty literal of the input comes out whole: the translation
// never splits, joins or drops the text of a literal ('' is NULL).
QString literalsKept(const QStringList &inputLiterals, const QString &output)
{
    const Shape out = shapeOf(output);
    if (!out.ok)
        return QStringLiteral("translation does not tokenize (%1):\n%2").arg(out.error, output);
    QStringList remaining = out.literals;
    for (const QString &literal : inputLiterals) {
        if (literal.isEmpty())
            continue;
        if (!remaining.removeOne(literal))
            return QStringLiteral("literal '%1' lost in\n%2").arg(literal, output);
    }
    return {};
}

} // namespace

QString checkTranslator(QByteArrayView input)
{
    const QString sql = QString::fromUtf8(input);
    // Column kinds by the column's first letter, so comparisons with
    // columns are rewritten too.
    // Every table has the same four columns, so writes get their column
    // rules and DDL its schema.
    hostdb::Catalog catalog;
    catalog.kinds = [](const QString &, const QString &column) {
        const QChar c = column.isEmpty() ? QChar() : column.at(0);
        return c < u'H' ? hostdb::ColumnKind::Text : c < u'P' ? hostdb::ColumnKind::Number : hostdb::ColumnKind::Unknown;
    };
    catalog.tables = [](const QString &table) {
        return hostdb::TableDeclaration{QStringLiteral("S"), table.section(QLatin1Char('.'), -1),
                                        {{QStringLiteral("A"), QStringLiteral("VARCHAR2(5)")},
                                         {QStringLiteral("B"), QStringLiteral("NUMBER(6,2)")},
                                         {QStringLiteral("C"), QStringLiteral("CHAR(3)")},
                                         {QStringLiteral("D"), QStringLiteral("DATE")}}};
    };
    catalog.schema = QStringLiteral("S");
    const hostdb::Translation t = hostdb::translate(sql, catalog);
    const Shape in = shapeOf(sql);
    if (t.kind == hostdb::Translation::Failed) {
        if (!t.error.isError() || !t.error.text.startsWith(QLatin1String("ORA-")))
            return QStringLiteral("failure without an Oracle error: ") + t.error.text;
        return {};
    }
    if (!in.ok)
        return QStringLiteral("translated a text the tokenizer refuses: ") + in.error;
    if (t.kind == hostdb::Translation::Sql)
        return literalsKept(in.literals, t.sql.sql);
    if (t.kind == hostdb::Translation::Block) {
        QString all;
        for (const hostdb::Step &s : t.steps)
            all += s.sql.sql + u'\n';
        return literalsKept(in.literals, all);
    }
    return {};
}

} // namespace korvo::fuzz
