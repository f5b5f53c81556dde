#pragma once

#include "contracts/json/UDeDadosParaJSON.h"

#include <QList>
#include <QString>

namespace contracts::json {

struct NamedTable
{
    QString unit;
    QString name;
    const TMapeamento *table;   // null when not built
};

// The thirteen tables in build order, with their units.
QList<NamedTable> allTables();

void buildAllTables();
void freeAllTables();

} // namespace contracts::json
