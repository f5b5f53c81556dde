#include "hostdb/translate/TypeGroups.h"

#include "hostdb/translate/TextValues.h"
#include "hostdb/translate/Types.h"

namespace hostdb::detail {

namespace {

bool isNumberLiteral(const Nodes &e)
{
    if (e.size() == 2 && (e[0].isOp("-") || e[0].isOp("+")))
        return !e[1].group && e[1].tok.kind == Token::Number;
    return e.size() == 1 && !e[0].group && e[0].tok.kind == Token::Number;
}

} // namespace

TypeGroup typeGroup(const Nodes &e, const Nodes &query, const ColumnKinds &kinds)
{
    if (e.size() == 1 && e[0].group && !(e[0].kids.size() > 0 && e[0].kids[0].isWord("SELECT")))
        return typeGroup(e[0].kids, query, kinds);
    if (isNumberLiteral(e))
        return TypeGroup::Number;
    const Tables tables = tablesOf(query);
    if (kinds && isColumn(e, 0, int(e.size())) && kindOf(e, 0, int(e.size()), kinds, tables) == ColumnKind::Number)
        return TypeGroup::Number;
    if (isDateValue(e, kinds, tables))
        return TypeGroup::Date;
    if (isTextValue(query, e, kinds, tables))
        return TypeGroup::Char;
    return TypeGroup::Unknown;
}

QString typeGroupName(TypeGroup group)
{
    switch (group) {
    case TypeGroup::Number:
        return QStringLiteral("NUMBER");
    case TypeGroup::Char:
        return QStringLiteral("CHAR");
    case TypeGroup::Date:
        return QStringLiteral("DATE");
    case TypeGroup::Unknown:
        break;
    }
    return QString();
}

} // namespace hostdb::detail
