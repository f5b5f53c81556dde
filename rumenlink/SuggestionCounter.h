#pragma once

#include "platform/db/Query.h"

#include <QObject>

#include <memory>

struct MappingTab;
class RowSuggestions;

// Counts the rows of a mapping tab with no link and a suggestion, for its
// footer, without pausing the window: the rows are read forward only, a slice
// of at most a few milliseconds at a time between events, and nothing of
// them is kept. A count is remembered per tab until the tab's count of
// unlinked rows or its code table change, so a tab counted once is counted at
// once the next time.
class SuggestionCounter : public QObject
{
    Q_OBJECT

public:
    SuggestionCounter(const MappingTab &tab, std::shared_ptr<RowSuggestions> suggestions, QObject *parent);

    // Counted() comes at once when the remembered count still holds, else
    // after the last slice. Database errors are thrown (the signature) or
    // end the count quietly (a slice).
    // unlinked: the tab's rows with no code, as its footer counted them.
    void start(int unlinked);
    // The tab's rows changed here: the remembered count no longer holds.
    static void forget(const MappingTab &tab);

Q_SIGNALS:
    void counted(int count);

private:
    QString signature(int unlinked) const;
    void step();

    const MappingTab &m_tab;
    std::shared_ptr<RowSuggestions> m_suggestions;
    korvo::Query m_rows;
    QString m_signature;
    int m_count = 0;
};
