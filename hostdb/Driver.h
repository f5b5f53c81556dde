#pragma once

#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>

#include <memory>

struct sqlite3_stmt;

namespace hostdb {

class Session;
struct Translation;

// The Qt SQL driver over one session. Results keep every state they need
// in themselves and in the driver, so a result created by this driver works
// through a QSqlQuery of another QSqlDatabase (the module's proxy driver).
class HostDriver : public QSqlDriver
{
public:
    explicit HostDriver(QObject *parent = nullptr);
    ~HostDriver() override;

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString &db, const QString &user, const QString &password,
              const QString &host, int port, const QString &options) override;
    void close() override;
    QSqlResult *createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QStringList tables(QSql::TableType type) const override;
    QSqlRecord record(const QString &tableName) const override;
    QString escapeIdentifier(const QString &identifier, IdentifierType type) const override;
    QVariant handle() const override;

    Session *session() const { return m_session.get(); }

private:
    std::unique_ptr<Session> m_session;
};

class HostResult : public QSqlResult
{
public:
    explicit HostResult(const HostDriver *driver);
    ~HostResult() override;

    // The session goes away (connection closed): drop the statement.
    void sessionClosing();

protected:
    QVariant handle() const override;
    bool reset(const QString &query) override;
    bool prepare(const QString &query) override;
    bool exec() override;
    QVariant data(int i) override;
    bool isNull(int i) override;
    bool fetch(int i) override;
    bool fetchNext() override;
    bool fetchPrevious() override;
    bool fetchFirst() override;
    bool fetchLast() override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;
    void detachFromResultSet() override;

private:
    Session *liveSession();
    bool run(const QString &text, bool prepared);
    bool runQuery(Session *s, const Translation &t, const QHash<QString, QVariant> &binds);
    void release();
    void fail(const QString &oracleText, int code, const QString &detail = {});
    QVariant value(int column) const;

    Session *m_session = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_stmtSql;
    bool m_streaming = false;
    bool m_firstPending = false;
    QList<QVariantList> m_rows;
    QSqlRecord m_record;
    QList<int> m_types;
    int m_changes = -1;
};

} // namespace hostdb
