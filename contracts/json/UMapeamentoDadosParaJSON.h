#pragma once

#include "contracts/json/UDeDadosParaJSON.h"

#include <memory>

namespace contracts::json {

// Slaughter lots with the cattle's origin, the producer's invoice, carcass
// classification, weighing and sides, for the traceability interface.
// Module-wide tables, built at load in this order and freed at unload.
extern std::unique_ptr<TMapeamento> MapaEscalaAbate;
extern std::unique_ptr<TMapeamento> MapaNotaFiscalProdutor;
extern std::unique_ptr<TMapeamento> MapaDadosCarcaca;
extern std::unique_ptr<TMapeamento> MapaPesagemCarcacaLote;
extern std::unique_ptr<TMapeamento> MapaPesagemCarcaca;
extern std::unique_ptr<TMapeamento> MapaCarcacaLote;
extern std::unique_ptr<TMapeamento> MapaFornecedorEscala;
extern std::unique_ptr<TMapeamento> MapaLadoCarcaca;

void buildUMapeamentoDadosParaJSON();
void freeUMapeamentoDadosParaJSON();

} // namespace contracts::json
