#pragma once

// The re-sort of a list window's main query by a column title. Text in,
// text out: the lines of the statement before and after the click.

#include <QString>
#include <QStringList>

namespace korvo::framework {

// A column's sort order as its view shows it.
enum class SortOrder { None, Ascending, Descending };

// The direction of the next table-view sort: "DESC" when the column is
// sorted ascending, "ASC" when it is sorted descending or not at all.
QString nextDirection(SortOrder current);

// The statement sorted by field (double-quoted, inner double quotes
// doubled), followed by direction when one is given:
// - everything from the ORDER BY anchor's line on is dropped (the anchor
//   found by korvo::sql::AnchorRule::HeldAnywhere: the last line holding
//   it, an anchor on the first line only counts as none);
// - the WHERE anchor is appended when the text had none;
// - then the ORDER BY anchor and "ORDER BY <field> [direction]".
// The filter between the anchors stays.
QStringList sortedLines(QStringList lines, const QString &field, const QString &direction = {});

} // namespace korvo::framework
