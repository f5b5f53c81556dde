#include "platform/db/Transaction.h"

#include "platform/base/Errors.h"
#include "platform/db/Database.h"

#include <QSqlError>

namespace korvo {

namespace {

QString reason(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text() : text;
}

} // namespace

Transaction::Transaction(const QString &alias)
{
    Database *database = Database::find(alias);
    if (!database)
        throw DatabaseError(QStringLiteral("Unknown database alias: %1").arg(alias));
    m_connection = database->connection();
    if (!m_connection.transaction())
        throw DatabaseError(reason(m_connection.lastError()));
    m_open = true;
}

Transaction::~Transaction()
{
    rollback();
}

void Transaction::commit()
{
    if (!m_open)
        return;
    if (!m_connection.commit()) {
        const QString why = reason(m_connection.lastError());
        rollback();
        throw DatabaseError(why);
    }
    m_open = false;
}

void Transaction::rollback()
{
    if (m_open)
        m_connection.rollback();
    m_open = false;
}

} // namespace korvo
