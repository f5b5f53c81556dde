#include "fuzz/checks/StatementShape.h"

#include "hostdb/Translator.h"

namespace korvo::fuzz {

Shape shapeOf(const QString &sql)
{
    Shape shape;
    hostdb::OracleError error;
    const QList<hostdb::Token> tokens = hostdb::tokenize(sql, &error);
    if (error.isError()) {
        shape.error = error.text;
        return shape;
    }
    shape.ok = true;
    for (const hostdb::Token &t : tokens) {
        switch (t.kind) {
        case hostdb::Token::Space:
            break;
        case hostdb::Token::String:
            shape.tokens << QStringLiteral("'…'");
            shape.literals << t.text;
            break;
        case hostdb::Token::Quoted:
            shape.tokens << u'"' + t.text + u'"';
            break;
        default:
            shape.tokens << t.text;
            break;
        }
    }
    return shape;
}

QString compareShapes(const QString &expectedSql, const QString &actualSql)
{
    const Shape expected = shapeOf(expectedSql);
    const Shape actual = shapeOf(actualSql);
    if (expected.ok != actual.ok)
        return QStringLiteral("tokenizer: %1 / %2 in\n%3").arg(expected.error, actual.error, actualSql);
    if (expected.tokens == actual.tokens)
        return {};
    qsizetype i = 0;
    while (i < expected.tokens.size() && i < actual.tokens.size()
           && expected.tokens.at(i) == actual.tokens.at(i))
        ++i;
    return QStringLiteral("shape differs at token %1 (%2 / %3):\n%4\n%5")
        .arg(i)
        .arg(expected.tokens.value(i), actual.tokens.value(i), expectedSql, actualSql);
}

} // namespace korvo::fuzz
