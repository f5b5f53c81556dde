#pragma once

#include "rumenlink/suggest/Suggester.h"

#include <QHash>
#include <QVariant>

struct MappingTab;

namespace korvo {
class Query;
}

// The link suggestions of one visit of a mapping tab: the suggester made
// from the tab's codes, and what it proposed for each row of the tab's
// query asked so far (the grid asks only for the rows it paints).
class RowSuggestions
{
public:
    // Reads the tab's codes; throws korvo::DatabaseError.
    explicit RowSuggestions(const MappingTab &tab);

    // The code proposed for a row of the tab's query; none when the row
    // has a link.
    suggest::Suggestion forRow(const korvo::Query &query, int row);
    // The code its description suggests, whatever its link.
    suggest::Suggestion forDescription(const korvo::Query &query, int row);
    // The code a description suggests, kept for no row.
    suggest::Suggestion suggestText(const QString &description) const { return m_suggester.suggest(description); }
    // A code's description as the code table writes it.
    QString descriptionOf(const QString &code) const { return m_descriptions.value(code); }

    // A row of the tab with no link and a suggestion.
    struct Pending
    {
        QVariant key;        // the catalogue's key
        QString shown;       // its first column as the grid shows it
        QString description;
        QVariant link;       // the value written into the link column
        suggest::Suggestion suggestion;
    };
    // Every such row of the tab, read from the database now.
    QList<Pending> readPending() const;

private:
    const MappingTab &m_tab;
    suggest::Suggester m_suggester;
    QHash<QString, QString> m_descriptions;
    QHash<int, suggest::Suggestion> m_rows;
};
