#include "contracts/json/UDeDadosParaJSON.h"

namespace contracts::json {

QString tipoCampoName(TJSONTipoCampo kind)
{
    switch (kind) {
    case TJSONTipoCampo::tpString: return QStringLiteral("tpString");
    case TJSONTipoCampo::tpNumeric: return QStringLiteral("tpNumeric");
    case TJSONTipoCampo::tpInteger: return QStringLiteral("tpInteger");
    case TJSONTipoCampo::tpBoolean: return QStringLiteral("tpBoolean");
    case TJSONTipoCampo::tpDate: return QStringLiteral("tpDate");
    case TJSONTipoCampo::tpDateTime: return QStringLiteral("tpDateTime");
    case TJSONTipoCampo::tpMoney: return QStringLiteral("tpMoney");
    }
    return {};
}

std::unique_ptr<TMapeamento> buildTable(std::span<const MappingEntry> entries)
{
    auto table = std::make_unique<TMapeamento>();
    for (const MappingEntry &e : entries) {
        const QString column = QString::fromUtf16(e.column);
        table->append(e.key ? QString::fromUtf16(e.key) : column,
                      std::make_unique<TDeDadosParaJSON>(column, QString::fromUtf16(e.jsonField), e.kind));
    }
    return table;
}

void LiberaMapeamento(std::unique_ptr<TMapeamento> &table)
{
    if (!table)
        return;
    for (int i = 0; i < table->count(); ++i) {
        std::unique_ptr<TDeDadosParaJSON> mapping = table->take(i);
        mapping.reset();
    }
    table.reset();
}

} // namespace contracts::json
