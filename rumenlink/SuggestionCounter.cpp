#include "rumenlink/SuggestionCounter.h"

#include "platform/app/Guard.h"
#include "rumenlink/MappingTabs.h"
#include "rumenlink/RowSuggestions.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Well under one frame, so the window stays responsive while it counts.
constexpr int sliceMs = 6;

struct Remembered
{
    QString signature;
    int count = 0;
};

QHash<QString, Remembered> &remembered()
{
    static QHash<QString, Remembered> counts;
    return counts;
}

QString unlinkedCondition(const MappingTab &tab)
{
    return u"c.%1 IS NULL%2"_s.arg(tab.linkColumn, tab.activeOnly ? u" AND c.ativo = 1"_s : QString());
}

} // namespace

SuggestionCounter::SuggestionCounter(const MappingTab &tab, std::shared_ptr<RowSuggestions> suggestions,
                                     QObject *parent)
    : QObject(parent), m_tab(tab), m_suggestions(std::move(suggestions))
{
    m_rows.setDatabaseName(u"Data_Base"_s);
    m_rows.setUniDirectional(true);
    // Only the rows that can have a suggestion, in no order: nothing to sort.
    m_rows.setSqlText(u"SELECT c.%1 FROM %2 c WHERE %3"_s.arg(tab.descriptionSource, tab.catalogue,
                                                                 unlinkedCondition(tab)));
}

void SuggestionCounter::forget(const MappingTab &tab)
{
    remembered().remove(tab.name);
}

QString SuggestionCounter::signature(int unlinked) const
{
    // The tab's unlinked rows by the footer's own count (already read), the
    // code table by a small aggregate: a change another session makes to
    // either is counted anew. (A link made and another removed between two
    // visits leave the count as it was, and the footer's figure stale until
    // the next change: a figure, never a link, is what could be off.)
    korvo::Query codes;
    codes.setDatabaseName(u"Data_Base"_s);
    codes.setSqlText(u"SELECT COUNT(*), SUM(LENGTH(codigo) + LENGTH(descricao)), MAX(%1) FROM korvo_pec.%2"_s.arg(
        m_tab.linkColumn, m_tab.traceTable));
    codes.open();
    QStringList parts{QString::number(unlinked)};
    for (int i = 0; i < codes.fieldCount(); ++i)
        parts << codes.value(i).toString();
    return parts.join(u'|');
}

void SuggestionCounter::start(int unlinked)
{
    m_signature = signature(unlinked);
    const auto known = remembered().constFind(m_tab.name);
    if (known != remembered().cend() && known->signature == m_signature) {
        Q_EMIT counted(known->count);
        return;
    }
    m_count = 0;
    m_rows.open();
    QTimer::singleShot(0, this, [this] { korvo::guarded([this] { step(); }); });
}

void SuggestionCounter::step()
{
    if (!m_rows.isActive())
        return;
    QElapsedTimer slice;
    slice.start();
    while (!m_rows.eof()) {
        if (!m_suggestions->suggestText(m_rows.value(0).toString()).isNone())
            ++m_count;
        m_rows.next();
        if (slice.elapsed() >= sliceMs && !m_rows.eof()) {
            QTimer::singleShot(0, this, [this] { korvo::guarded([this] { step(); }); });
            return;
        }
    }
    m_rows.close();
    remembered().insert(m_tab.name, {m_signature, m_count});
    Q_EMIT counted(m_count);
}
