// The cached updates of a data set: changes kept in its row cache until
// applied through its update object, all together or row by row.

#include "platform/db/Query_p.h"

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
    if (!d->update)
        throw DatabaseError(QStringLiteral("No update object to apply the changes with"), sqlText());
    d->applying = true;
    struct Reset { bool &flag; ~Reset() { flag = false; } } reset{d->applying};

    while (!d->deleted.isEmpty()) {
        const DeletedRow &gone = d->deleted.first();
        d->runUpdate(d->update->deleteSql(), gone.row.values, gone.row.old, true);
        d->deleted.removeFirst();
    }
    for (Row &row : d->rows) {
        if (row.inserted)
            d->runUpdate(d->update->insertSql(), row.values, row.old, false);
        else if (row.modified)
            d->runUpdate(d->update->modifySql(), row.values, row.old, true);
        else
            continue;
        row.old = row.values;
        row.inserted = false;
        row.modified = false;
    }
}

void Query::applyRowUpdate(int row)
{
    d->checkActive();
    if (d->applying)
        return;
    d->checkBrowseMode();
    if (row < 0 || row >= d->rows.size())
        return;
    Row &changed = d->rows[row];
    if (!changed.inserted && !changed.modified)
        return;
    if (!d->update)
        throw DatabaseError(QStringLiteral("No update object to apply the changes with"), sqlText());
    d->applying = true;
    struct Reset { bool &flag; ~Reset() { flag = false; } } reset{d->applying};

    if (changed.inserted)
        d->runUpdate(d->update->insertSql(), changed.values, changed.old, false);
    else
        d->runUpdate(d->update->modifySql(), changed.values, changed.old, true);
    changed.old = changed.values;
    changed.inserted = false;
    changed.modified = false;
}

void Query::cancelUpdates()
{
    // A unidirectional query never has changes to cancel.
    if (!d->active || d->uniDirectional)
        return;
    cancel();
    Q_EMIT aboutToResetRows();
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
    Q_EMIT rowsReset();
    d->scrolled();
}

} // namespace korvo
