#pragma once

#include "rumenlink/suggest/Suggester.h"

struct MappingTab;

// A mapping tab's rows and codes read from the host's database ("Data_Base")
// for the link suggester: the rows the tab's grid shows, known by their
// first column as shown, and the codes the tab's search lists. Database
// errors are thrown (korvo::DatabaseError).
namespace tabsuggestions {

QList<suggest::CatalogueRow> readRows(const MappingTab &tab);
suggest::TraceCodes readCodes(const MappingTab &tab);

// For each row of the tab with no link, in the grid's order, the code the
// suggester proposes (or none).
QList<suggest::RowSuggestion> suggestLinks(const MappingTab &tab, suggest::Thresholds thresholds = {});

} // namespace tabsuggestions
