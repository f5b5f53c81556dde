#pragma once

// Statement building shared by the search dialogs. No widgets here: every
// function takes text and gives text, so the statements the dialogs send can
// be checked row by row.

#include "platform/db/SqlText.h"

#include <QString>
#include <QStringList>

namespace korvo::search {

// How the typed value and the column are compared.
enum class CaseMode {
    Upper,   // both upper-cased
    Lower,   // both lower-cased
    AsTyped  // the column as stored, the value as typed
};

// Case change of every letter, one character for one, as the database's
// UPPER and LOWER do it: the typed text is changed this way, so "são" finds
// what UPPER turns into "SÃO".
QString databaseUpper(const QString &text);
QString databaseLower(const QString &text);

// Strips leading and trailing blanks and control characters.
QString trimBlanks(const QString &text);

// The comparison part of a search condition. The value is trimmed and
// always written as a string literal with inner single quotes doubled, so
// typed text can never become part of the statement; % and _ keep their
// LIKE meaning. "Contendo", "Iniciado" and "Finalizado" give LIKE patterns,
// any other operator is written as it stands.
QString predicate(const QString &op, const QString &value);

// The comparison list of the global and the multi-select dialogs, in the
// order they offer it. A function, not a global: the module makes those
// dialogs from its load hook, which may run before this library's globals
// are built.
QStringList globalComparisons();

// "WHERE <column> <predicate>" for a search on field with the case mode.
QString searchCondition(const QString &field, const QString &op, const QString &value,
                        CaseMode mode);

// The lines a dialog opens: the caller's statement wrapped as a subquery,
// both anchors, and a sort line when orderField is not blank.
QStringList wrappedStatement(const QString &callerSql, const QString &orderField = {});

// The anchors (korvo::sql) are found by the rule of statements the dialogs
// wrapped themselves, AnchorRule::OwnLine.

// Replaces the stretch from the last WHERE anchor up to the last ORDER BY
// anchor with the WHERE anchor and condition; the sort stays.
void replaceCondition(QStringList &lines, const QString &condition);

// Replaces everything from the last ORDER BY anchor on with the anchor and
// "ORDER BY <field>"; the condition stays.
void replaceSort(QStringList &lines, const QString &field);

// The pattern the oldest dialog binds to its WordSearch parameter.
enum class PatternMode { Contains, StartsWith, EndsWith };
QString wordSearchPattern(const QString &typed, PatternMode mode);

// The title sort of the oldest dialog, on the statement as one text (each
// line followed by a line break): keeps the first where clause, replaces the
// first order by clause with the field, alternating ascending and
// descending on repeated clicks. Returns the new statement as one line.
QString titleSortStatement(const QString &statement, const QString &field);

} // namespace korvo::search
