#pragma once

#include <QObject>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace korvo {

class Database;
class UpdateSql;

// A named statement parameter (":name" in the SQL text).
struct Param
{
    QString name;
    QVariant value;   // a null QVariant binds NULL
};

// A data set over one SQL statement, in the manner of the original
// platform's query component.
//
// The SQL is a list of lines that windows edit line by line; changing it
// closes the query. Rows are fetched from the database as they are needed
// (navigation, the grid asking for more), never all at open unless
// recordCount() is asked for. With cached updates on, posted changes stay in
// the local row cache until applyUpdates() runs the update object's
// statements.
class Query : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };
    // What the cache holds for a row compared with the database.
    enum class UpdateStatus { Unmodified, Modified, Inserted };
    Q_ENUM(State)
    Q_ENUM(UpdateStatus)

    explicit Query(QObject *parent = nullptr);
    ~Query() override;

    QString databaseName() const;           // alias, "Data_Base"
    void setDatabaseName(const QString &alias);
    Database *database() const;             // resolved alias; throws when unknown

    // --- SQL text, line by line -------------------------------------------
    QStringList sql() const;
    void setSql(const QStringList &lines);  // closes the query
    void setSqlText(const QString &text);   // one statement, split on line breaks
    void clearSql();
    void addSql(const QString &line);
    void insertSql(int index, const QString &line);
    void removeSql(int index);
    int sqlCount() const;
    QString sqlText() const;                // the lines joined with "\n"

    // --- parameters ---------------------------------------------------------
    // Taken from the SQL text on every change of it, in order of appearance;
    // values survive a change of the text for the names that remain.
    QList<Param> params() const;
    bool hasParam(const QString &name) const;   // case-insensitive
    void setParam(const QString &name, const QVariant &value); // throws when unknown
    QVariant param(const QString &name) const;

    // --- opening ------------------------------------------------------------
    void open();      // throws DatabaseError; sends afterOpen
    void close();     // drops the row cache and any pending changes
    // setSql and open in one step (a search, a sort): closed and opened are
    // sent as usual, but views hear one reset of the rows, from the old
    // ones straight to the new, never an empty query in between.
    void reopenWith(const QStringList &lines);
    void execSql();   // runs a statement that returns no rows
    bool isActive() const;
    State state() const;
    // Forward-only, as a statement read once from start to end (a listing):
    // only the current row is held, so memory does not grow with the rows.
    // next() and moveTo() forward work, going back and editing throw;
    // fetchMore() skips rows. Not for grids. Changing it closes the query.
    bool isUniDirectional() const;
    void setUniDirectional(bool on);
    int rowsAffected() const;

    // --- fields of the current row -----------------------------------------
    int fieldCount() const;
    QString fieldName(int index) const;
    int fieldIndex(const QString &name) const;  // case-insensitive; -1 when absent
    QMetaType fieldType(int index) const;
    QSqlRecord record() const;                  // field names and types, no values
    QVariant value(int index) const;
    QVariant value(const QString &name) const;  // throws when the field is unknown
    QVariant oldValue(const QString &name) const; // the value read from the database
    void setValue(const QString &name, const QVariant &value); // needs Edit or Insert
    // Value of any fetched row without moving (the edit buffer for the
    // current row while editing); null outside the fetched rows.
    QVariant rowValue(int row, int column) const;
    // The value a fetched row had when read (or last written).
    QVariant rowOldValue(int row, int column) const;
    bool isModified() const;                    // setValue since edit()/append()
    UpdateStatus updateStatus() const;          // of the current row
    UpdateStatus rowUpdateStatus(int row) const; // of any fetched row

    // --- navigation ---------------------------------------------------------
    bool isEmpty() const;
    bool first();
    bool next();      // false at the end (eof() becomes true)
    bool prior();
    bool last();
    bool moveTo(int row);
    int row() const;  // 0-based current row, -1 when empty
    bool eof() const;
    bool bof() const;
    int fetchedCount() const;   // rows read so far
    bool canFetchMore() const;
    int fetchMore(int count);   // reads up to count more rows; returns how many
    int recordCount();          // reads every row

    // --- editing ------------------------------------------------------------
    void edit();
    void append();    // a new row at the end, in Insert state
    void post();      // sends afterPost once the row is in the cache or written
    void cancel();
    void deleteRow();
    // One field set in every row, the rest of the result read first: what
    // edit, setValue and post on each row would leave, in one pass. The
    // cursor stays, views hear once (rowsChanged), no per-row handler fires.
    // valueOf gets the row's value. With cached updates or no update object
    // the rows stay in the cache; otherwise each row is written as post()
    // writes it, and a refusal stops there with the rows before it written.
    void setFieldInEveryRow(const QString &name, const std::function<QVariant(const QVariant &)> &valueOf);

    // --- cached updates -----------------------------------------------------
    bool cachedUpdates() const;
    void setCachedUpdates(bool on);
    UpdateSql *updateObject() const;
    void setUpdateObject(UpdateSql *update);
    bool updatesPending() const;
    // Runs the update object's statement for each changed row, in row order;
    // on success the changes are committed to the cache, on error the
    // remaining changes stay pending and the error is thrown.
    void applyUpdates();
    // Runs the update object's statement for one changed row only, so that
    // a row the database refuses holds back no other; on error the row's
    // change stays pending and the error is thrown.
    void applyRowUpdate(int row);
    void cancelUpdates();
    // The database now holds these values for a fetched row (another session
    // wrote them): the row shows them as read, and its kept change is dropped.
    void refreshRow(int row, const QVariantHash &stored);

    // The one event that may refuse: it throws (or aborts) to keep the row in
    // Edit or Insert, and post() throws with it. The events that only report
    // are the after-signals below.
    std::function<void(Query &)> beforePost;

Q_SIGNALS:
    // For views bound to the query (the model adapter, edit boxes, labels).
    void opened();
    void closed();
    void rowsFetched(int first, int last);
    void rowChanged(int row);          // values of a row changed
    void rowsChanged(int first, int last);
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentRowChanged(int row);
    void stateChanged(korvo::Query::State state);
    // Sent before the change, for models that must announce it first.
    void aboutToInsertRow(int row);
    void aboutToRemoveRow(int row);
    void aboutToResetRows();   // open, close, cancelUpdates
    void rowsReset();
    // For the owning window's handlers, sent after the views have heard of
    // the change. A handler connects with connectGuarded (no exception may
    // cross a signal); raiseFromHandlers brings its failure back to the call.
    void afterOpen();
    void afterPost();
    void afterInsert();
    void afterScroll();   // the current row moved (and after afterOpen)

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace korvo
