#pragma once

#include "contracts/json/UDeDadosParaJSON.h"

#include <memory>

namespace contracts::json {

// Boletos for the PlugBoleto interface: the boleto and its payer, the payee's
// registration, bank account and collection agreement.
// Module-wide tables, built at load in this order and freed at unload.
extern std::unique_ptr<TMapeamento> MapaTituloBoleto;
extern std::unique_ptr<TMapeamento> MapaImpressaoBoleto;
extern std::unique_ptr<TMapeamento> MapaCedenteBoleto;
extern std::unique_ptr<TMapeamento> MapaContaBoleto;
extern std::unique_ptr<TMapeamento> MapaConvenioBoleto;

void buildU_MapeamentoDadosPlugBoleto();
void freeU_MapeamentoDadosPlugBoleto();

} // namespace contracts::json
