#include "platform/db/SqlText.h"

namespace korvo::sql {

namespace {

QString quoted(QStringView text, QChar quote)
{
    QString out;
    out.reserve(text.size() + 2);
    out += quote;
    for (QChar c : text) {
        out += c;
        if (c == quote)
            out += c;
    }
    out += quote;
    return out;
}

} // namespace

qsizetype anchorLine(const QStringList &lines, QLatin1StringView anchor, AnchorRule rule)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QStringView line(lines.at(i));
        switch (rule) {
        case AnchorRule::OwnLine:
            if (line.trimmed() == anchor)
                return i;
            break;
        case AnchorRule::HeldAnywhere:
            if (line.contains(anchor))
                return i > 0 ? i : -1;
            break;
        }
    }
    return -1;
}

bool mentionsAnchor(const QStringList &lines, QLatin1StringView anchor)
{
    for (const QString &line : lines) {
        if (line.contains(anchor))
            return true;
    }
    return false;
}

bool canSitInHeldLines(QStringView text)
{
    for (QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return !text.contains(WhereAnchor) && !text.contains(OrderByAnchor);
}

QString quoteLiteral(QStringView text)
{
    return quoted(text, u'\'');
}

QString quoteName(QStringView name)
{
    return quoted(name, u'"');
}

} // namespace korvo::sql
