#include "fuzz/checks/FuzzChecks.h"
#include "fuzz/checks/StatementShape.h"

#include "framework/CriteriaStatement.h"
#include "hostdb/Translator.h"

#include <QRegularExpression>
#include <QSet>

namespace korvo::fuzz {

namespace {

using namespace korvo::filter;

const QList<CriteriaField> fields{
    {QStringLiteral("NOME"), FieldKind::Text},
    {QStringLiteral("VALOR"), FieldKind::Number},
    {QStringLiteral("DATA"), FieldKind::DateTime},
};

const QStringList statement{
    QStringLiteral("select nome, valor, data from korvo_mat.tabela"),
    korvo::sql::WhereAnchor,
    korvo::sql::OrderByAnchor,
    QStringLiteral("ORDER BY \"NOME\""),
};

// What a filter may hold outside its literals: the fields in double quotes,
// plain numbers and the words and signs the operators are written with.
QString strayToken(const QStringList &tokens)
{
    static const QSet<QString> words{
        QStringLiteral("WHERE"), QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT"),
        QStringLiteral("LIKE"), QStringLiteral("IN"), QStringLiteral("IS"), QStringLiteral("NULL"),
        QStringLiteral("BETWEEN"), QStringLiteral("TO_DATE"), QStringLiteral("("), QStringLiteral(")"),
        QStringLiteral(","), QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
        QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("-"),
        QStringLiteral("+"), QStringLiteral("'…'"), QStringLiteral("\"NOME\""), QStringLiteral("\"VALOR\""),
        QStringLiteral("\"DATA\""),
    };
    static const QRegularExpression number(QStringLiteral("^[0-9]+(\\.[0-9]*)?$|^\\.[0-9]+$"));
    for (const QString &token : tokens) {
        if (!words.contains(token.toUpper()) && !number.match(token).hasMatch())
            return token;
    }
    return {};
}

} // namespace

// Input: up to four rows, each three bytes (connector, field, operator)
// followed by its two typed values, every value ended by a NUL.
QString checkCriteria(QByteArrayView input)
{
    QList<Criterion> rows;
    const QStringList &operators = criteriaOperators();
    while (input.size() >= 3 && rows.size() < 4) {
        Criterion row;
        row.conector = uchar(input[0]) % 2 ? QStringLiteral("OU") : QStringLiteral("E");
        row.campo = fields.at(uchar(input[1]) % fields.size()).name;
        row.operador = operators.at(uchar(input[2]) % operators.size());
        input = input.sliced(3);
        for (QString *value : {&row.valor1, &row.valor2}) {
            const qsizetype nul = input.indexOf('\0');
            *value = QString::fromUtf8(nul < 0 ? input : input.first(nul));
            input = nul < 0 ? QByteArrayView() : input.sliced(nul + 1);
        }
        rows << row;
    }

    const CriteriaStatement built = buildCriteriaStatement(statement, fields, rows);
    if (built.outcome != CriteriaStatement::Outcome::Valid)
        return {};
    if (built.sortLines != statement.mid(2))
        return QStringLiteral("the sort lines changed");

    const qsizetype anchor = built.lines.lastIndexOf(korvo::sql::WhereAnchor);
    if (anchor < 0 && !rows.isEmpty())
        return QStringLiteral("criteria rows without a filter");
    const QStringList filter = anchor < 0 ? QStringList() : built.lines.mid(anchor + 1);
    const Shape shape = shapeOf(filter.join(u'\n'));
    if (!shape.ok)
        return QStringLiteral("the tokenizer refuses the filter: ") + shape.error;
    const QString stray = strayToken(shape.tokens);
    if (!stray.isNull())
        return QStringLiteral("typed text got out of its literal: ") + stray;

    const hostdb::Translation translated = hostdb::translate(built.statement().join(u'\n'));
    if (translated.kind == hostdb::Translation::Failed)
        return QStringLiteral("the database cannot read the filter: ") + translated.error.text;
    return {};
}

} // namespace korvo::fuzz
