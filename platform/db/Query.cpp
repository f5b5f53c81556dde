#include "platform/db/Query.h"

#include "platform/app/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/SqlParams.h"
#include "platform/db/SqlTrace.h"
#include "platform/db/UpdateSql.h"

#include <QDateTime>
#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <memory>

namespace korvo {

namespace {

QString errorText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text() : text;
}

// The database refused the statement (or it was never sent): the trace
// gets its entry, the caller the error.
[[noreturn]] void refused(SqlTrace &trace, const QString &message, const QString &sql,
                          const QVariantList &binds = {})
{
    trace.failed(message);
    throw DatabaseError(message, sql, binds);
}

// An update statement of blanks or comments only is no statement: skipped.
bool isBlank(const QString &sql)
{
    return sqlIsEmpty(sql);
}


// A text written into a typed field takes the field's type, as a data-aware
// control would store it; the empty text is null there.
QVariant convertForField(const QString &fieldName, QMetaType type, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    if (value.typeId() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    const int id = type.id();
    if (!type.isValid() || id == QMetaType::QString || id == QMetaType::QByteArray)
        return value;
    if (text.isEmpty())
        return QVariant();
    const QString trimmed = text.trimmed();
    if (isNumericType(type)) {
        bool ok = false;
        if (id == QMetaType::Double || id == QMetaType::Float) {
            const double number = QLocale::c().toDouble(trimmed, &ok);
            if (ok)
                return number;
        } else {
            const qlonglong number = QLocale::c().toLongLong(trimmed, &ok);
            if (ok)
                return number;
            const double real = QLocale::c().toDouble(trimmed, &ok);
            if (ok)
                return real;
        }
        throw ConversionError(QCoreApplication::translate("korvo::Query", "'%1' não é um número válido para o campo %2.")
                                  .arg(text, fieldName));
    }
    if (id == QMetaType::QDateTime || id == QMetaType::QDate) {
        static const char *const formats[] = {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"};
        for (const char *format : formats) {
            const QDateTime dt = QDateTime::fromString(trimmed, QLatin1String(format));
            if (dt.isValid())
                return id == QMetaType::QDate ? QVariant(dt.date()) : QVariant(dt);
        }
        const QDateTime iso = QDateTime::fromString(trimmed, Qt::ISODate);
        if (iso.isValid())
            return id == QMetaType::QDate ? QVariant(iso.date()) : QVariant(iso);
        throw ConversionError(QCoreApplication::translate("korvo::Query", "'%1' não é uma data válida para o campo %2.")
                                  .arg(text, fieldName));
    }
    return value;
}

struct Row
{
    QList<QVariant> values;
    QList<QVariant> old;   // as read from (or last written to) the database
    bool modified = false;
    bool inserted = false;
};

struct DeletedRow
{
    Row row;
    int index = 0;
};

} // namespace

struct Query::Private
{
    Query *q = nullptr;
    QString alias = QStringLiteral("Data_Base");
    QStringList lines;
    QList<Param> params;
    QPointer<Database> registeredWith;

    std::unique_ptr<QSqlQuery> cursor;
    SqlTrace trace;   // the open cursor's entry, written when it is done
    QSqlRecord record;
    QStringList fieldNames;   // the record's, read on every lookup by name
    QList<Row> rows;
    int base = 0;   // the row number of rows.first(): above 0 only when unidirectional
    bool uniDirectional = false;
    QList<DeletedRow> deleted;
    bool active = false;
    bool exhausted = true;
    int cur = -1;
    bool eof = true;
    bool bof = true;
    State state = State::Inactive;
    QList<QVariant> buffer;
    bool modified = false;
    int rowsAffected = -1;

    bool cached = false;
    QPointer<UpdateSql> update;
    bool applying = false;

    void checkActive() const
    {
        if (!active)
            throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    }

    void checkBidirectional() const
    {
        if (uniDirectional)
            throw DatabaseError(QStringLiteral("Operation not allowed on a unidirectional dataset"),
                                lines.join(u'\n'));
    }

    int end() const { return base + int(rows.size()); }

    int fieldIndex(const QString &name) const
    {
        for (int i = 0; i < fieldNames.size(); ++i) {
            if (fieldNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    QList<QVariant> nullRow() const
    {
        return QList<QVariant>(record.count());
    }

    void setState(State s)
    {
        if (state == s)
            return;
        state = s;
        Q_EMIT q->stateChanged(s);
    }

    void reparseParams()
    {
        QList<Param> fresh;
        for (const QString &name : sqlParamNames(lines.join(u'\n'))) {
            Param param{name, {}};
            for (const Param &old : std::as_const(params)) {
                if (old.name.compare(name, Qt::CaseInsensitive) == 0) {
                    param.value = old.value;
                    break;
                }
            }
            fresh.append(param);
        }
        params = fresh;
    }

    // Binds every ":name" of sql by its spelling; returns the values in
    // order of appearance for the error report.
    template<typename ValueOf>
    static QVariantList bind(QSqlQuery &query, const QString &sql, ValueOf valueOf)
    {
        QVariantList binds;
        QStringList bound;
        for (const SqlParamToken &token : sqlParamTokens(sql)) {
            const QVariant value = valueOf(token.name);
            binds.append(value);
            if (bound.contains(token.name))
                continue;
            bound.append(token.name);
            query.bindValue(u':' + token.name, value);
        }
        return binds;
    }

    QVariantList bindOwn(QSqlQuery &query, const QString &sql) const
    {
        return bind(query, sql, [this](const QString &name) {
            for (const Param &param : params) {
                if (param.name.compare(name, Qt::CaseInsensitive) == 0)
                    return param.value;
            }
            return QVariant();
        });
    }

    // Reads up to count more rows into the cache; tells views once.
    int fetchRows(int count)
    {
        if (!active || exhausted || count <= 0)
            return 0;
        const int first = end();
        int fetched = 0;
        QString failure;
        while (fetched < count) {
            if (!cursor->next()) {
                exhausted = true;
                const QSqlError error = cursor->lastError();
                if (error.isValid() && error.type() != QSqlError::NoError)
                    failure = errorText(error);
                // Frees the statement and whatever it holds on the database.
                cursor.reset();
                break;
            }
            Row row;
            row.values.reserve(record.count());
            for (int i = 0; i < record.count(); ++i)
                row.values.append(cursor->value(i));
            row.old = row.values;
            if (uniDirectional && !rows.isEmpty()) {
                // Only the newest row is held.
                rows.first() = std::move(row);
                ++base;
            } else {
                rows.append(row);
            }
            ++fetched;
        }
        trace.read(fetched);
        if (fetched > 0)
            Q_EMIT q->rowsFetched(first, first + fetched - 1);
        if (!failure.isEmpty())
            refused(trace, failure, lines.join(u'\n'));
        if (exhausted)
            trace.finish();
        return fetched;
    }

    void fetchAll()
    {
        while (!exhausted)
            fetchRows(256);
    }

    // Makes sure row index exists in the cache when the database has it.
    bool reach(int index)
    {
        if (index < 0)
            return false;
        if (index < base)
            checkBidirectional();
        if (index >= end())
            fetchRows(index - end() + 1);
        return index < end();
    }

    void scrolled()
    {
        Q_EMIT q->currentRowChanged(cur);
        if (q->afterScroll)
            q->afterScroll(*q);
    }

    // Leaves Edit or Insert before the cursor moves: posts what was changed,
    // drops an edit that changed nothing.
    void checkBrowseMode()
    {
        if (state != State::Edit && state != State::Insert)
            return;
        if (modified)
            q->post();
        else
            q->cancel();
    }

    // Runs one statement of the update object for a row.
    void runUpdate(const QString &sql, const QList<QVariant> &values, const QList<QVariant> &old,
                   bool expectRow)
    {
        if (isBlank(sql))
            return;
        QSqlQuery query(q->database()->connection());
        SqlTrace trace(sql);
        if (!query.prepare(sql))
            refused(trace, errorText(query.lastError()), sql);
        QString missing;
        const QVariantList binds = bind(query, sql, [&](const QString &name) {
            if (name.startsWith(QLatin1String("old_"), Qt::CaseInsensitive)) {
                const int index = fieldIndex(name.mid(4));
                if (index >= 0)
                    return old.value(index);
            }
            const int index = fieldIndex(name);
            if (index >= 0)
                return values.value(index);
            if (missing.isEmpty())
                missing = name;
            return QVariant();
        });
        trace.bound(binds);
        if (!missing.isEmpty())
            refused(trace, QStringLiteral("No value for parameter '%1'").arg(missing), sql, binds);
        if (!query.exec())
            refused(trace, errorText(query.lastError()), sql, binds);
        trace.executed(query.numRowsAffected());
        // A write that found no row was lost: someone changed or removed it.
        if (expectRow && query.numRowsAffected() == 0)
            throw DatabaseError(QStringLiteral("Falha na atualização: o registro não foi encontrado."), sql, binds);
    }

    void dropAll()
    {
        cursor.reset();
        trace.finish();
        rows.clear();
        base = 0;
        deleted.clear();
        buffer.clear();
        modified = false;
        active = false;
        exhausted = true;
        cur = -1;
        eof = bof = true;
        state = State::Inactive;
        if (registeredWith)
            registeredWith->unregisterQuery(q);
        registeredWith = nullptr;
    }
};

Query::Query(QObject *parent)
    : QObject(parent), d(new Private)
{
    d->q = this;
}

Query::~Query()
{
    d->dropAll();
    delete d;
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

    Q_EMIT aboutToResetRows();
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
        Q_EMIT rowsReset();
        throw;
    }
    d->cur = d->rows.isEmpty() ? -1 : 0;
    d->bof = true;
    d->eof = d->rows.isEmpty();
    d->state = State::Browse;
    Q_EMIT rowsReset();
    Q_EMIT opened();
    Q_EMIT stateChanged(State::Browse);
    Q_EMIT currentRowChanged(d->cur);
    if (afterOpen)
        afterOpen(*this);
    if (afterScroll)
        afterScroll(*this);
}

void Query::close()
{
    if (!d->active)
        return;
    Q_EMIT aboutToResetRows();
    d->dropAll();
    Q_EMIT rowsReset();
    Q_EMIT closed();
    Q_EMIT stateChanged(State::Inactive);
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
    if (afterInsert)
        afterInsert(*this);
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
    if (afterPost)
        afterPost(*this);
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

bool isNumericType(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace korvo
