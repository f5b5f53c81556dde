#include "platform/db/AttachedDriver.h"

#include <QSqlError>

#include <QSqlIndex>
#include <QSqlRecord>
#include <QVariant>

namespace korvo {

AttachedDriver::AttachedDriver(QSqlDriver *host)
    : m_host(host)
{
    setOpen(isOpen());
}

QSqlDriver *AttachedDriver::host() const
{
    return m_released ? nullptr : m_host.data();
}

bool AttachedDriver::isOpen() const
{
    return host() && m_host->isOpen();
}

bool AttachedDriver::open(const QString &, const QString &, const QString &,
                          const QString &, int, const QString &)
{
    // Attaching opens no session: the host's connection is either open or not.
    return isOpen();
}

void AttachedDriver::close()
{
    m_released = true;
    setOpen(false);
}

bool AttachedDriver::hasFeature(DriverFeature feature) const
{
    return host() && m_host->hasFeature(feature);
}

QSqlResult *AttachedDriver::createResult() const
{
    // Results belong to the host's driver: they run on its session.
    return m_host ? m_host->createResult() : nullptr;
}

// The host's driver keeps the reason of a refusal: it is this driver's too.
bool AttachedDriver::beginTransaction() { return forward(&QSqlDriver::beginTransaction); }
bool AttachedDriver::commitTransaction() { return forward(&QSqlDriver::commitTransaction); }
bool AttachedDriver::rollbackTransaction() { return forward(&QSqlDriver::rollbackTransaction); }

bool AttachedDriver::forward(bool (QSqlDriver::*step)())
{
    if (!host())
        return false;
    if ((m_host->*step)())
        return true;
    setLastError(m_host->lastError());
    return false;
}

QStringList AttachedDriver::tables(QSql::TableType type) const
{
    return host() ? m_host->tables(type) : QStringList();
}

QSqlIndex AttachedDriver::primaryIndex(const QString &tableName) const
{
    return host() ? m_host->primaryIndex(tableName) : QSqlIndex();
}

QSqlRecord AttachedDriver::record(const QString &tableName) const
{
    return host() ? m_host->record(tableName) : QSqlRecord();
}

QString AttachedDriver::formatValue(const QSqlField &field, bool trimStrings) const
{
    return m_host ? m_host->formatValue(field, trimStrings) : QSqlDriver::formatValue(field, trimStrings);
}

QString AttachedDriver::escapeIdentifier(const QString &identifier, IdentifierType type) const
{
    return m_host ? m_host->escapeIdentifier(identifier, type) : QSqlDriver::escapeIdentifier(identifier, type);
}

QString AttachedDriver::sqlStatement(StatementType type, const QString &tableName,
                                     const QSqlRecord &rec, bool preparedStatement) const
{
    return m_host ? m_host->sqlStatement(type, tableName, rec, preparedStatement)
                  : QSqlDriver::sqlStatement(type, tableName, rec, preparedStatement);
}

QVariant AttachedDriver::handle() const
{
    return host() ? m_host->handle() : QVariant();
}

bool AttachedDriver::isIdentifierEscaped(const QString &identifier, IdentifierType type) const
{
    return m_host ? m_host->isIdentifierEscaped(identifier, type) : QSqlDriver::isIdentifierEscaped(identifier, type);
}

QString AttachedDriver::stripDelimiters(const QString &identifier, IdentifierType type) const
{
    return m_host ? m_host->stripDelimiters(identifier, type) : QSqlDriver::stripDelimiters(identifier, type);
}

int AttachedDriver::maximumIdentifierLength(IdentifierType type) const
{
    return m_host ? m_host->maximumIdentifierLength(type) : QSqlDriver::maximumIdentifierLength(type);
}

bool AttachedDriver::cancelQuery()
{
    return host() && m_host->cancelQuery();
}

} // namespace korvo
