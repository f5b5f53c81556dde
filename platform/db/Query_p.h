#pragma once

// What the data set's files share (not part of its interface): the row
// cache, the helpers that send statements, and the private part.

#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/FieldConversion.h"
#include "platform/db/Query.h"
#include "platform/db/SqlParams.h"
#include "platform/db/SqlTrace.h"
#include "platform/db/UpdateSql.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <memory>

namespace korvo {

namespace queryparts {


inline QString errorText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text() : text;
}

// The database refused the statement (or it was never sent): the trace
// gets its entry, the caller the error.
[[noreturn]] inline void refused(SqlTrace &trace, const QString &message, const QString &sql,
                          const QVariantList &binds = {})
{
    trace.failed(message);
    throw DatabaseError(message, sql, binds);
}

// An update statement of blanks or comments only is no statement: skipped.
inline bool isBlank(const QString &sql)
{
    return sqlIsEmpty(sql);
}

struct Row
{
    QList<QVariant> values;
    QList<QVariant> old;   // as read from (or last written to) the database
    bool modified = false;
    bool inserted = false;

    bool changed() const { return modified || inserted; }
};

struct DeletedRow
{
    Row row;
    int index = 0;
};

} // namespace queryparts

// Only the data set's own files include this header.
using namespace queryparts;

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

    // Views hear of a change of every row as one reset. A reopen begins it
    // before the close and holds its end until the open's, so a grid goes
    // from the old rows straight to the new ones without an empty model
    // (and keeps its columns when the fields stay the same).
    bool resetBegun = false;
    bool resetHeld = false;

    void beginRowsReset()
    {
        if (resetBegun)
            return;
        resetBegun = true;
        Q_EMIT q->aboutToResetRows();
    }

    void endRowsReset()
    {
        if (resetHeld || !resetBegun)
            return;
        resetBegun = false;
        Q_EMIT q->rowsReset();
    }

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
        Q_EMIT q->afterScroll();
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

    void checkUpdateObject() const
    {
        if (!update)
            throw DatabaseError(QStringLiteral("No update object to apply the changes with"), q->sqlText());
    }

    // Writes one row's kept change through the update object; once written,
    // the change is the row's value as read. A refusal leaves it kept.
    void applyRow(Row &row)
    {
        if (row.inserted)
            runUpdate(update->insertSql(), row.values, row.old, false);
        else if (row.modified)
            runUpdate(update->modifySql(), row.values, row.old, true);
        else
            return;
        row.old = row.values;
        row.inserted = false;
        row.modified = false;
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
            throw DatabaseError(QCoreApplication::translate("korvo::Query", "Falha na atualização: o registro não foi encontrado."), sql, binds);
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

} // namespace korvo
