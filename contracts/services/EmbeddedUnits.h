#pragma once

#include "contracts/services/ContractUnit.h"

#include <QStringList>

namespace contracts {

// The contract units of the build, sorted by unit order, from the tables
// written at build time: no file is read at load.
UnitList loadEmbeddedUnits();

// The same units read from the contract files embedded as resources, with
// other namespace roots; throws ContractError.
UnitList readEmbeddedUnits(const NamespaceRoots &roots);

// The file names embedded in the build (resource paths).
QStringList embeddedUnitFiles();

} // namespace contracts
