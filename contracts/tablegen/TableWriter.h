#pragma once

#include "contracts/services/ContractUnit.h"

#include <QString>

namespace contracts {

// Writes loaded units as the constant tables of UnitTable.h: one C++ source
// that defines builtUnitTables(), units in the order given.
QString writeUnitTables(const UnitList &units);

} // namespace contracts
