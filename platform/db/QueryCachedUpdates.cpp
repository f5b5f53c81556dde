// The cached updates of a data set: changes kept in its row cache until
// applied through its update object, all together or row by row.

#include "platform/db/Query_p.h"

#include <QScopedValueRollback>

namespace korvo {

// --- cached updates -------------------------------------------------------

bool Query::cachedUpdates() const { return d->cached; }

void Query::setCachedUpdates(bool on)
{
    if (on == d->cached)
        return;
    if (!on && updatesPending())
        cancelUpdates();
    d->cached = on;
}

UpdateSql *Query::updateObject() const { return d->update; }
void Query::setUpdateObject(UpdateSql *update) { d->update = update; }

bool Query::updatesPending() const
{
    if (!d->deleted.isEmpty())
        return true;
    for (qsizetype i = 0; i < d->rows.size(); ++i) {
        const Row &row = d->rows.at(i);
        const bool unposted = d->state == State::Insert && i == d->cur;
        if ((row.modified || row.inserted) && !unposted)
            return true;
    }
    return false;
}

void Query::applyUpdates()
{
    d->checkActive();
    if (d->applying)
        return;
    d->checkBrowseMode();
    if (!updatesPending())
        return;
    d->checkUpdateObject();
    const QScopedValueRollback applying(d->applying, true);

    while (!d->deleted.isEmpty()) {
        const DeletedRow &gone = d->deleted.first();
        d->runUpdate(d->update->deleteSql(), gone.row.values, gone.row.old, true);
        d->deleted.removeFirst();
    }
    for (Row &row : d->rows)
        d->applyRow(row);
}

void Query::applyRowUpdate(int row)
{
    d->checkActive();
    if (d->applying)
        return;
    d->checkBrowseMode();
    if (row < 0 || row >= d->rows.size() || !d->rows.at(row).changed())
        return;
    d->checkUpdateObject();
    const QScopedValueRollback applying(d->applying, true);
    d->applyRow(d->rows[row]);
}

void Query::cancelUpdates()
{
    // A unidirectional query never has changes to cancel.
    if (!d->active || d->uniDirectional)
        return;
    cancel();
    d->beginRowsReset();
    QList<Row> kept;
    for (const Row &row : std::as_const(d->rows)) {
        if (row.inserted)
            continue;
        Row restored = row;
        restored.values = row.old;
        restored.modified = false;
        kept.append(restored);
    }
    for (qsizetype i = d->deleted.size() - 1; i >= 0; --i) {
        Row restored = d->deleted.at(i).row;
        restored.values = restored.old;
        restored.modified = false;
        kept.insert(qBound(0, d->deleted.at(i).index, int(kept.size())), restored);
    }
    d->deleted.clear();
    d->rows = kept;
    d->cur = qMin(qMax(d->cur, 0), int(d->rows.size()) - 1);
    d->eof = d->bof = d->rows.isEmpty();
    d->endRowsReset();
    d->scrolled();
}

void Query::refreshRow(int index, const QVariantHash &stored)
{
    d->checkActive();
    if (index < d->base || index >= d->end())
        return;
    if (index == d->cur && (d->state == State::Edit || d->state == State::Insert))
        cancel();
    Row &row = d->rows[index - d->base];
    row.values = row.old;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        const int field = fieldIndex(it.key());
        if (field >= 0)
            row.values[field] = it.value();
    }
    row.old = row.values;
    row.modified = false;
    Q_EMIT rowChanged(index);
}

} // namespace korvo
