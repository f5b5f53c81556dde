// The data set: its SQL lines and parameters, opening, fields, navigation
// and editing. Its cached updates are in QueryCachedUpdates.cpp, the
// conversion of typed text in FieldConversion.cpp.

#include "platform/db/Query_p.h"

#include <QScopeGuard>

namespace korvo {

Query::Query(QObject *parent)
    : QObject(parent), d(new Private)
{
    d->q = this;
}

Query::~Query()
{
    d->dropAll();
}

QString Query::databaseName() const { return d->alias; }

void Query::setDatabaseName(const QString &alias)
{
    if (alias.compare(d->alias, Qt::CaseInsensitive) != 0)
        close();
    d->alias = alias;
}

Database *Query::database() const
{
    Database *db = Database::find(d->alias);
    if (!db)
        throw DatabaseError(QStringLiteral("Unknown database alias: %1").arg(d->alias));
    return db;
}

// --- SQL text -------------------------------------------------------------

QStringList Query::sql() const { return d->lines; }

void Query::setSql(const QStringList &lines)
{
    close();
    d->lines = lines;
    d->reparseParams();
}

void Query::setSqlText(const QString &text)
{
    setSql(text.split(u'\n'));
}

void Query::clearSql() { setSql({}); }

void Query::addSql(const QString &line)
{
    QStringList lines = d->lines;
    lines.append(line);
    setSql(lines);
}

void Query::insertSql(int index, const QString &line)
{
    QStringList lines = d->lines;
    lines.insert(qBound(0, index, int(lines.size())), line);
    setSql(lines);
}

void Query::removeSql(int index)
{
    if (index < 0 || index >= d->lines.size())
        return;
    QStringList lines = d->lines;
    lines.removeAt(index);
    setSql(lines);
}

int Query::sqlCount() const { return int(d->lines.size()); }

QString Query::sqlText() const { return d->lines.join(u'\n'); }

// --- parameters -----------------------------------------------------------

QList<Param> Query::params() const { return d->params; }

bool Query::hasParam(const QString &name) const
{
    for (const Param &param : std::as_const(d->params)) {
        if (param.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void Query::setParam(const QString &name, const QVariant &value)
{
    for (Param &param : d->params) {
        if (param.name.compare(name, Qt::CaseInsensitive) == 0) {
            param.value = value;
            return;
        }
    }
    throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name), sqlText());
}

QVariant Query::param(const QString &name) const
{
    for (const Param &param : std::as_const(d->params)) {
        if (param.name.compare(name, Qt::CaseInsensitive) == 0)
            return param.value;
    }
    return {};
}

// --- opening --------------------------------------------------------------

void Query::open()
{
    if (d->active)
        return;
    Database *db = database();
    const QString text = sqlText();
    auto cursor = std::make_unique<QSqlQuery>(db->connection());
    cursor->setForwardOnly(true);
    d->trace.start(text);
    if (!cursor->prepare(text))
        refused(d->trace, errorText(cursor->lastError()), text);
    const QVariantList binds = d->bindOwn(*cursor, text);
    d->trace.bound(binds);
    if (!cursor->exec())
        refused(d->trace, errorText(cursor->lastError()), text, binds);
    if (!cursor->isSelect())
        d->trace.executed(cursor->numRowsAffected());

    d->beginRowsReset();
    d->record = cursor->record();
    d->record.clearValues();
    d->fieldNames.clear();
    for (int i = 0; i < d->record.count(); ++i)
        d->fieldNames << d->record.fieldName(i);
    d->rowsAffected = cursor->numRowsAffected();
    d->exhausted = !cursor->isSelect();
    d->cursor = std::move(cursor);
    d->active = true;
    d->rows.clear();
    d->base = 0;
    d->deleted.clear();
    d->registeredWith = db;
    db->registerQuery(this);
    try {
        d->fetchRows(1);
    } catch (...) {
        d->dropAll();
        d->endRowsReset();
        throw;
    }
    d->cur = d->rows.isEmpty() ? -1 : 0;
    d->bof = true;
    d->eof = d->rows.isEmpty();
    d->state = State::Browse;
    d->endRowsReset();
    Q_EMIT opened();
    Q_EMIT stateChanged(State::Browse);
    Q_EMIT currentRowChanged(d->cur);
    Q_EMIT afterOpen();
    Q_EMIT afterScroll();
}

void Query::close()
{
    if (!d->active)
        return;
    d->beginRowsReset();
    d->dropAll();
    d->endRowsReset();
    Q_EMIT closed();
    Q_EMIT stateChanged(State::Inactive);
}

void Query::reopenWith(const QStringList &lines)
{
    d->beginRowsReset();
    const auto ended = qScopeGuard([this] { d->endRowsReset(); });
    {
        d->resetHeld = true;
        const auto released = qScopeGuard([this] { d->resetHeld = false; });
        setSql(lines);
    }
    open();
}

void Query::execSql()
{
    Database *db = database();
    const QString text = sqlText();
    QSqlQuery query(db->connection());
    SqlTrace trace(text);
    if (!query.prepare(text))
        refused(trace, errorText(query.lastError()), text);
    const QVariantList binds = d->bindOwn(query, text);
    trace.bound(binds);
    if (!query.exec())
        refused(trace, errorText(query.lastError()), text, binds);
    d->rowsAffected = query.numRowsAffected();
    trace.executed(d->rowsAffected);
}

bool Query::isActive() const { return d->active; }

bool Query::isUniDirectional() const { return d->uniDirectional; }

void Query::setUniDirectional(bool on)
{
    if (on == d->uniDirectional)
        return;
    close();
    d->uniDirectional = on;
}
Query::State Query::state() const { return d->state; }
int Query::rowsAffected() const { return d->rowsAffected; }

// --- fields ---------------------------------------------------------------

int Query::fieldCount() const { return d->active ? d->record.count() : 0; }

QString Query::fieldName(int index) const { return d->record.fieldName(index); }

int Query::fieldIndex(const QString &name) const { return d->fieldIndex(name); }

QMetaType Query::fieldType(int index) const { return d->record.field(index).metaType(); }

QSqlRecord Query::record() const { return d->record; }

QVariant Query::value(int index) const
{
    return rowValue(d->cur, index);
}

QVariant Query::value(const QString &name) const
{
    const int index = d->fieldIndex(name);
    if (index < 0)
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name), sqlText());
    return value(index);
}

QVariant Query::oldValue(const QString &name) const
{
    const int index = d->fieldIndex(name);
    if (index < 0)
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name), sqlText());
    if (d->cur < d->base || d->cur >= d->end())
        return {};
    return d->rows.at(d->cur - d->base).old.value(index);
}

void Query::setValue(const QString &name, const QVariant &value)
{
    if (d->state != State::Edit && d->state != State::Insert)
        throw DatabaseError(QStringLiteral("Dataset not in edit or insert mode"), sqlText());
    const int index = d->fieldIndex(name);
    if (index < 0)
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name), sqlText());
    d->buffer[index] = convertForField(d->record.fieldName(index), fieldType(index), value);
    d->modified = true;
    Q_EMIT rowChanged(d->cur);
}

QVariant Query::rowValue(int row, int column) const
{
    if (!d->active || row < d->base || row >= d->end() || column < 0 || column >= d->record.count())
        return {};
    if (row == d->cur && (d->state == State::Edit || d->state == State::Insert))
        return d->buffer.value(column);
    return d->rows.at(row - d->base).values.value(column);
}

QVariant Query::rowOldValue(int row, int column) const
{
    if (!d->active || row < d->base || row >= d->end() || column < 0 || column >= d->record.count())
        return {};
    return d->rows.at(row - d->base).old.value(column);
}

bool Query::isModified() const { return d->modified; }

Query::UpdateStatus Query::updateStatus() const
{
    return rowUpdateStatus(d->cur);
}

Query::UpdateStatus Query::rowUpdateStatus(int index) const
{
    if (index < d->base || index >= d->end())
        return UpdateStatus::Unmodified;
    const Row &row = d->rows.at(index - d->base);
    if (row.inserted)
        return UpdateStatus::Inserted;
    return row.modified ? UpdateStatus::Modified : UpdateStatus::Unmodified;
}

// --- navigation -----------------------------------------------------------

bool Query::isEmpty() const
{
    if (!d->active)
        return true;
    if (d->rows.isEmpty())
        d->fetchRows(1);
    return d->rows.isEmpty();
}

bool Query::first()
{
    d->checkActive();
    d->checkBrowseMode();
    d->bof = true;
    if (!d->reach(0)) {
        d->eof = true;
        return false;
    }
    d->eof = false;
    const bool moved = d->cur != 0;
    d->cur = 0;
    if (moved)
        d->scrolled();
    return true;
}

bool Query::next()
{
    d->checkActive();
    d->checkBrowseMode();
    if (!d->reach(d->cur + 1)) {
        d->eof = true;
        return false;
    }
    ++d->cur;
    d->bof = false;
    d->eof = false;
    d->scrolled();
    return true;
}

bool Query::prior()
{
    d->checkActive();
    d->checkBidirectional();
    d->checkBrowseMode();
    if (d->cur <= 0) {
        d->bof = true;
        return false;
    }
    --d->cur;
    d->bof = false;
    d->eof = false;
    d->scrolled();
    return true;
}

bool Query::last()
{
    d->checkActive();
    d->checkBrowseMode();
    d->fetchAll();
    d->eof = true;
    if (d->rows.isEmpty()) {
        d->bof = true;
        return false;
    }
    d->bof = false;
    const int target = d->end() - 1;
    if (d->cur != target) {
        d->cur = target;
        d->scrolled();
    }
    return true;
}

bool Query::moveTo(int row)
{
    d->checkActive();
    if (row == d->cur && row >= d->base && row < d->end())
        return true;
    d->checkBrowseMode();
    if (!d->reach(row))
        return false;
    d->cur = row;
    d->bof = false;
    d->eof = false;
    d->scrolled();
    return true;
}

int Query::row() const { return d->cur; }
bool Query::eof() const { return d->eof; }
bool Query::bof() const { return d->bof; }
int Query::fetchedCount() const { return d->end(); }
bool Query::canFetchMore() const { return d->active && !d->exhausted; }
int Query::fetchMore(int count) { return d->fetchRows(count); }

int Query::recordCount()
{
    if (!d->active)
        return 0;
    d->fetchAll();
    return d->end();
}

// --- editing --------------------------------------------------------------

void Query::edit()
{
    d->checkActive();
    d->checkBidirectional();
    if (d->state == State::Edit || d->state == State::Insert)
        return;
    if (isEmpty()) {
        append();
        return;
    }
    d->buffer = d->rows.at(d->cur).values;
    d->modified = false;
    d->setState(State::Edit);
}

void Query::append()
{
    d->checkActive();
    d->checkBidirectional();
    d->checkBrowseMode();
    d->fetchAll();
    const int index = int(d->rows.size());
    Q_EMIT aboutToInsertRow(index);
    Row row;
    row.values = d->nullRow();
    row.old = row.values;
    row.inserted = true;
    d->rows.append(row);
    d->cur = index;
    d->buffer = row.values;
    d->modified = false;
    d->bof = d->eof = false;
    d->state = State::Insert;
    Q_EMIT rowInserted(index);
    Q_EMIT stateChanged(State::Insert);
    Q_EMIT currentRowChanged(index);
    Q_EMIT afterInsert();
}

void Query::post()
{
    if (d->state != State::Edit && d->state != State::Insert)
        return;
    if (beforePost)
        beforePost(*this);
    const bool inserting = d->state == State::Insert;
    Row &row = d->rows[d->cur];
    const bool changed = inserting || d->modified;
    if (changed && !d->cached && d->update) {
        // Written at once; a failure leaves the row in Edit or Insert.
        if (inserting)
            d->runUpdate(d->update->insertSql(), d->buffer, row.old, false);
        else
            d->runUpdate(d->update->modifySql(), d->buffer, row.old, true);
    }
    if (changed) {
        row.values = d->buffer;
        if (d->cached) {
            row.modified = row.modified || !inserting;
        } else {
            row.old = row.values;
            row.inserted = false;
            row.modified = false;
        }
    } else if (inserting) {
        row.values = d->buffer;
    }
    d->buffer.clear();
    d->modified = false;
    d->setState(State::Browse);
    Q_EMIT rowChanged(d->cur);
    Q_EMIT afterPost();
}

void Query::cancel()
{
    if (d->state == State::Edit) {
        d->buffer.clear();
        d->modified = false;
        d->setState(State::Browse);
        Q_EMIT rowChanged(d->cur);
    } else if (d->state == State::Insert) {
        const int index = d->cur;
        d->buffer.clear();
        d->modified = false;
        d->state = State::Browse;
        Q_EMIT aboutToRemoveRow(index);
        d->rows.removeAt(index);
        Q_EMIT rowRemoved(index);
        d->cur = qMin(index, int(d->rows.size()) - 1);
        d->eof = d->bof = d->rows.isEmpty();
        Q_EMIT stateChanged(State::Browse);
        d->scrolled();
    }
}

void Query::setFieldInEveryRow(const QString &name, const std::function<QVariant(const QVariant &)> &valueOf)
{
    d->checkActive();
    d->checkBidirectional();
    const int index = d->fieldIndex(name);
    if (index < 0)
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name), sqlText());
    d->checkBrowseMode();
    d->fetchAll();
    const QString field = d->record.fieldName(index);
    const QMetaType type = fieldType(index);
    int written = 0;
    const auto tell = qScopeGuard([&] {
        if (written > 0)
            Q_EMIT rowsChanged(0, written - 1);
    });
    for (Row &row : d->rows) {
        QList<QVariant> values = row.values;
        values[index] = convertForField(field, type, valueOf(values.at(index)));
        if (!d->cached && d->update)
            d->runUpdate(d->update->modifySql(), values, row.old, true);
        row.values = std::move(values);
        if (d->cached) {
            row.modified = true;
        } else {
            row.old = row.values;
            row.inserted = false;
            row.modified = false;
        }
        ++written;
    }
}

void Query::deleteRow()
{
    d->checkActive();
    d->checkBidirectional();
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    if (d->state == State::Edit)
        cancel();
    if (isEmpty() || d->cur < 0)
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"), sqlText());
    const int index = d->cur;
    const Row row = d->rows.at(index);
    if (!d->cached && d->update && !row.inserted)
        d->runUpdate(d->update->deleteSql(), row.values, row.old, true);
    Q_EMIT aboutToRemoveRow(index);
    d->rows.removeAt(index);
    if (d->cached && !row.inserted)
        d->deleted.append({row, index});
    Q_EMIT rowRemoved(index);
    d->reach(index);
    d->cur = qMin(index, int(d->rows.size()) - 1);
    d->eof = d->bof = d->rows.isEmpty();
    d->scrolled();
}

} // namespace korvo
