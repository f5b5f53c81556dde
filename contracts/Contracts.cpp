#include "contracts/Contracts.h"

#include "contracts/json/JsonTables.h"
#include "contracts/services/EmbeddedUnits.h"

namespace contracts {

namespace {

UnitList &registered()
{
    static UnitList units;
    return units;
}

bool &soapDone()
{
    static bool done = false;
    return done;
}

} // namespace

void registerAll()
{
    if (!soapDone()) {
        UnitList units = loadEmbeddedUnits();
        registerUnits(units, korvo::soap::runtime());
        registered() = std::move(units);
        soapDone() = true;
    }
    if (json::allTables().constFirst().table == nullptr)
        json::buildAllTables();
}

void releaseAll()
{
    json::freeAllTables();
}

const UnitList &registeredUnits()
{
    return registered();
}

} // namespace contracts
