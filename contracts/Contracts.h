#pragma once

// The module's integration contracts, built once at library load.
//
// registerAll() builds the thirteen JSON mapping tables and registers every
// SOAP contract unit, in unit order, with the process-wide invocation and
// remotable-type registries. It needs neither widgets nor a database and
// may be called more than once: the SOAP registrations are made only the
// first time; the JSON tables are rebuilt if releaseAll() freed them.
//
// releaseAll() frees the JSON tables (the module's unload step). The SOAP
// registrations are never withdrawn: they live as long as the process.
//
// Both throw contracts::ContractError (a korvo::Error) when a contract file
// embedded in the build is malformed; a test loads every file, so a released
// build never throws here.

#include <memory>
#include <vector>

namespace contracts {

class ContractUnit;

void registerAll();
void releaseAll();

// The units registerAll() registered, in unit order (empty before).
const std::vector<std::shared_ptr<const ContractUnit>> &registeredUnits();

} // namespace contracts
