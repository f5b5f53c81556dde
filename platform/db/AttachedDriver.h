#pragma once

#include <QPointer>
#include <QSqlDriver>

namespace korvo {

// A driver that lends the host's open connection to a connection of our own.
//
// QSqlDatabase takes ownership of the driver it is given and closes it when
// the connection goes away, so the host's driver is never handed over
// directly: this stand-in forwards statements to it and its close() only
// lets go. It never opens a session of its own either.
class AttachedDriver final : public QSqlDriver
{
    Q_OBJECT

public:
    explicit AttachedDriver(QSqlDriver *host);

    QSqlDriver *host() const;

    bool isOpen() const override;
    bool open(const QString &db, const QString &user, const QString &password,
              const QString &host, int port, const QString &options) override;
    void close() override;   // lets go of the host's driver, never closes it
    bool hasFeature(DriverFeature feature) const override;
    QSqlResult *createResult() const override;

    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QStringList tables(QSql::TableType type) const override;
    QSqlIndex primaryIndex(const QString &tableName) const override;
    QSqlRecord record(const QString &tableName) const override;
    QString formatValue(const QSqlField &field, bool trimStrings = false) const override;
    QString escapeIdentifier(const QString &identifier, IdentifierType type) const override;
    QString sqlStatement(StatementType type, const QString &tableName,
                         const QSqlRecord &rec, bool preparedStatement) const override;
    QVariant handle() const override;
    bool isIdentifierEscaped(const QString &identifier, IdentifierType type) const override;
    QString stripDelimiters(const QString &identifier, IdentifierType type) const override;
    int maximumIdentifierLength(IdentifierType type) const override;
    bool cancelQuery() override;

private:
    bool forward(bool (QSqlDriver::*step)());

    QPointer<QSqlDriver> m_host;
    bool m_released = false;
};

} // namespace korvo
