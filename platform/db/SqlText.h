#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QStringView>

// The marks and quoting every statement rewriter shares: where a window's
// filter and sort begin in its statement, and how a value or a name is
// written into it. Text in, text out.
namespace korvo::sql {

// The comment lines that mark the stretches a window rewrites: the lines
// from the WHERE anchor to the ORDER BY anchor are the current filter, the
// lines from the ORDER BY anchor on the current sort.
inline constexpr QLatin1StringView WhereAnchor{"/* Clausula WHERE */"};
inline constexpr QLatin1StringView OrderByAnchor{"/* Clausula ORDER BY */"};

// Which line is an anchor. The callers differ on purpose, by who wrote the
// statement:
enum class AnchorRule {
    // The search dialogs (search/SearchSql) wrap the caller's statement
    // themselves, each anchor on a line of its own: the last line that is
    // the anchor, blanks around aside. A typed value holding the anchor's
    // text sits inside a condition line and is no anchor.
    OwnLine,
    // The list windows' filter (framework/CriteriaStatement) and title sort
    // (framework/TitleSort) work on statements their heirs wrote, where an
    // anchor may share its line: the last line holding it anywhere, the
    // first line aside (the statement's first line is never a stretch to
    // replace). Text they write in must therefore pass canSitInHeldLines.
    HeldAnywhere,
};

// The index of the anchor's line by the rule, or -1.
qsizetype anchorLine(const QStringList &lines, QLatin1StringView anchor, AnchorRule rule);

// Whether any line (the first too) holds the anchor: the title sort adds a
// WHERE anchor only to a statement that names none anywhere.
bool mentionsAnchor(const QStringList &lines, QLatin1StringView anchor);

// Text that may go into a statement read by AnchorRule::HeldAnywhere: a
// control character (a line break) would split it over lines, and an
// anchor's text would be taken for the statement's own anchor by the next
// filter or sort.
bool canSitInHeldLines(QStringView text);

// A string literal: in single quotes, inner single quotes doubled, so the
// text can never become part of the statement.
QString quoteLiteral(QStringView text);

// A name in double quotes, inner double quotes doubled, so an odd alias can
// neither break nor change the statement.
QString quoteName(QStringView name);

} // namespace korvo::sql
