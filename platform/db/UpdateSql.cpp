#include "platform/db/UpdateSql.h"

namespace korvo {

UpdateSql::UpdateSql(QObject *parent)
    : QObject(parent)
{
}

QString UpdateSql::modifySql() const { return m_modify; }
void UpdateSql::setModifySql(const QString &sql) { m_modify = sql; }
QString UpdateSql::insertSql() const { return m_insert; }
void UpdateSql::setInsertSql(const QString &sql) { m_insert = sql; }
QString UpdateSql::deleteSql() const { return m_delete; }
void UpdateSql::setDeleteSql(const QString &sql) { m_delete = sql; }

} // namespace korvo
