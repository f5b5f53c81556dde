/*
 * Supplies the build's units by two routes: from prebuilt tables, or by parsing the embedded
 * contract files with roots chosen by the caller. The second route sorts and checks the units
 * after loading.
 */
#include "contracts/services/EmbeddedUnits.h"

#include "contracts/ContractError.h"
#include "contracts/services/UnitTable.h"

#include <QDir>
#include <QFile>

// Kept outside the namespace because Q_INIT_RESOURCE declares a global function and fails to link
// from inside one.
static void initContractResources()
{
    Q_INIT_RESOURCE(contracts);
}

namespace contracts {

UnitList loadEmbeddedUnits()
{
    UnitList units;
    const auto tables = builtUnitTables();
    units.reserve(tables.size());
    for (const UnitTable &t : tables)
        units.push_back(ContractUnit::fromTable(t));
    return units;   // written in unit order
}

QStringList embeddedUnitFiles()
{
    initContractResources();
    const QDir dir(QStringLiteral(":/contracts/services"));
    QStringList files;
    const auto names = dir.entryList({QStringLiteral("*.wsc")}, QDir::Files, QDir::Name);
    for (const auto &name : names)
        files.append(dir.filePath(name));
    return files;
}

UnitList readEmbeddedUnits(const NamespaceRoots &roots)
{
    UnitList units;
    for (const auto &path : embeddedUnitFiles()) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw ContractError(path, 0, QStringLiteral("cannot be read"));
        units.push_back(ContractUnit::load(path, f.readAll(), roots));
    }
    // Files arrive in name order, which need not be unit order.
    sortUnits(units);
    return units;
}

} // namespace contracts
