#pragma once

#include "platform/db/SqlText.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// Turns the rows of a criteria filter into the WHERE part of a statement.
//
// No widgets and no database: the statement's lines, its fields and the rows
// go in, the new lines (or the reason there are none) come out. The user's
// text only ever reaches the statement as a quoted literal, a plain decimal
// number or a TO_DATE of a checked date; a field only as one of the
// statement's own, in double quotes.
namespace korvo::filter {

// How a value is written for a field.
enum class FieldKind {
    Text,      // a string literal, inner quotes doubled
    DateTime,  // TO_DATE of a dd/mm/yyyy date
    Number     // any other kind: a plain decimal number, written bare
};

FieldKind fieldKindOf(QMetaType type);

struct CriteriaField
{
    QString name;
    FieldKind kind = FieldKind::Text;
};

// One row of the criteria table, as typed (blank padding included).
struct Criterion
{
    QString conector;   // "E" or "OU"; ignored on the first row
    QString campo;      // a field of the statement
    QString operador;   // one of criteriaOperators()
    QString valor1;
    QString valor2;     // second bound of ENTRE
};

// The twelve operators, in the order the operator list shows them.
const QStringList &criteriaOperators();

struct CriteriaStatement
{
    enum class Outcome {
        Valid,
        Invalid,      // a row the statement cannot take
        InvalidDate   // a date value that is not dd/mm/yyyy
    };
    Outcome outcome = Outcome::Invalid;

    // Only when valid: the statement without its sort, the new filter at its
    // end; the sort lines (the ORDER BY anchor and what follows it); and the
    // trial statement, the filtered one under a condition that is always
    // false.
    QStringList lines;
    QStringList sortLines;
    QStringList trialLines;

    QStringList statement() const { return lines + sortLines; }
};

// Replaces the filter of a statement by the one the rows describe. The
// filter is the stretch from the WHERE anchor; the sort, from the ORDER BY
// anchor, is kept apart and unchanged. Both are found by the rule of the
// windows' own statements, korvo::sql::AnchorRule::HeldAnywhere (the last
// line holding the anchor).
// Either anchor on the first line counts as absent. With no rows the result
// has no filter at all.
CriteriaStatement buildCriteriaStatement(const QStringList &sql, const QList<CriteriaField> &fields,
                                         const QList<Criterion> &criteria);

} // namespace korvo::filter
