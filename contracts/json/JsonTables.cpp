#include "contracts/json/JsonTables.h"

#include "contracts/json/UMapeamentoDadosParaJSON.h"
#include "contracts/json/U_MapeamentoDadosPlugBoleto.h"

namespace contracts::json {

QList<NamedTable> allTables()
{
    const QString first = QStringLiteral("UMapeamentoDadosParaJSON");
    const QString second = QStringLiteral("U_MapeamentoDadosPlugBoleto");
    return {
        {first, QStringLiteral("MapaEscalaAbate"), MapaEscalaAbate.get()},
        {first, QStringLiteral("MapaNotaFiscalProdutor"), MapaNotaFiscalProdutor.get()},
        {first, QStringLiteral("MapaDadosCarcaca"), MapaDadosCarcaca.get()},
        {first, QStringLiteral("MapaPesagemCarcacaLote"), MapaPesagemCarcacaLote.get()},
        {first, QStringLiteral("MapaPesagemCarcaca"), MapaPesagemCarcaca.get()},
        {first, QStringLiteral("MapaCarcacaLote"), MapaCarcacaLote.get()},
        {first, QStringLiteral("MapaFornecedorEscala"), MapaFornecedorEscala.get()},
        {first, QStringLiteral("MapaLadoCarcaca"), MapaLadoCarcaca.get()},
        {second, QStringLiteral("MapaTituloBoleto"), MapaTituloBoleto.get()},
        {second, QStringLiteral("MapaImpressaoBoleto"), MapaImpressaoBoleto.get()},
        {second, QStringLiteral("MapaCedenteBoleto"), MapaCedenteBoleto.get()},
        {second, QStringLiteral("MapaContaBoleto"), MapaContaBoleto.get()},
        {second, QStringLiteral("MapaConvenioBoleto"), MapaConvenioBoleto.get()},
    };
}

void buildAllTables()
{
    buildUMapeamentoDadosParaJSON();
    buildU_MapeamentoDadosPlugBoleto();
}

void freeAllTables()
{
    freeUMapeamentoDadosParaJSON();
    freeU_MapeamentoDadosPlugBoleto();
}

} // namespace contracts::json
