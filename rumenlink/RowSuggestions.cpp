#include "rumenlink/RowSuggestions.h"

#include "platform/app/Application.h"
#include "platform/db/Query.h"
#include "rumenlink/MappingTabs.h"
#include "rumenlink/TabSuggestions.h"

using namespace Qt::StringLiterals;

RowSuggestions::RowSuggestions(const MappingTab &tab)
    : m_tab(tab), m_suggester(tabsuggestions::readCodes(tab))
{
    for (const suggest::TraceCode &code : m_suggester.codes())
        m_descriptions.insert(code.code, code.description);
}

suggest::Suggestion RowSuggestions::forRow(const korvo::Query &query, int row)
{
    if (!query.rowValue(row, query.fieldIndex(m_tab.linkColumn)).isNull())
        return {};
    return forDescription(query, row);
}

suggest::Suggestion RowSuggestions::forDescription(const korvo::Query &query, int row)
{
    const auto cached = m_rows.constFind(row);
    if (cached != m_rows.cend())
        return *cached;
    const suggest::Suggestion suggestion =
        m_suggester.suggest(query.rowValue(row, query.fieldIndex(m_tab.descriptionField)).toString());
    m_rows.insert(row, suggestion);
    return suggestion;
}

QList<RowSuggestions::Pending> RowSuggestions::readPending() const
{
    // The link column holds the code row's key, not the code.
    QHash<QString, QVariant> links;
    {
        korvo::Query codes;
        codes.setDatabaseName(u"Data_Base"_s);
        codes.setSqlText(u"SELECT %1, codigo FROM korvo_pec.%2"_s.arg(m_tab.linkColumn, m_tab.traceTable));
        codes.open();
        for (bool more = codes.first(); more; more = codes.next())
            links.insert(korvo::Application::textOf(codes.value(1)), codes.value(0));
    }
    QList<Pending> pending;
    korvo::Query rows;
    rows.setDatabaseName(u"Data_Base"_s);
    rows.setSqlText(m_tab.selectSql);
    rows.open();
    const int key = rows.fieldIndex(m_tab.keyColumn);
    const int shown = rows.fieldIndex(m_tab.codeField);
    const int description = rows.fieldIndex(m_tab.descriptionField);
    const int link = rows.fieldIndex(m_tab.linkColumn);
    for (bool more = rows.first(); more; more = rows.next()) {
        if (!rows.value(link).isNull())
            continue;
        const QString text = rows.value(description).toString();
        const suggest::Suggestion suggestion = m_suggester.suggest(text);
        if (suggestion.isNone() || !links.contains(suggestion.code))
            continue;
        pending << Pending{rows.value(key), korvo::Application::textOf(rows.value(shown)), text,
                           links.value(suggestion.code), suggestion};
    }
    return pending;
}
