#include "rumenlink/TabSuggestions.h"

#include "platform/app/Application.h"
#include "platform/db/Query.h"
#include "rumenlink/MappingTabs.h"

using namespace Qt::StringLiterals;

namespace tabsuggestions {

namespace {

// Reads every row of sql, handing each to take.
template<typename Take>
void readAll(const QString &sql, Take take)
{
    korvo::Query query;
    query.setDatabaseName(u"Data_Base"_s);
    query.setSqlText(sql);
    query.open();
    for (bool more = query.first(); more; more = query.next())
        take(query);
}

} // namespace

QList<suggest::CatalogueRow> readRows(const MappingTab &tab)
{
    QList<suggest::CatalogueRow> rows;
    int shown = -1, description = -1, link = -1;
    readAll(tab.selectSql, [&](const korvo::Query &q) {
        if (shown < 0) {
            shown = q.fieldIndex(tab.codeField);
            description = q.fieldIndex(tab.descriptionField);
            link = q.fieldIndex(tab.linkColumn);
        }
        rows << suggest::CatalogueRow{korvo::Application::textOf(q.value(shown)), q.value(description).toString(),
                                      !q.value(link).isNull()};
    });
    return rows;
}

suggest::TraceCodes readCodes(const MappingTab &tab)
{
    suggest::TraceCodes codes;
    readAll(tab.searchSql(), [&](const korvo::Query &q) {
        codes << suggest::TraceCode{korvo::Application::textOf(q.value(0)), q.value(1).toString()};
    });
    return codes;
}

QList<suggest::RowSuggestion> suggestLinks(const MappingTab &tab, suggest::Thresholds thresholds)
{
    const suggest::Suggester suggester(readCodes(tab), thresholds);
    return suggest::suggestLinks(readRows(tab), suggester);
}

} // namespace tabsuggestions
