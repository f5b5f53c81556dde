#pragma once

#include <QObject>
#include <QStringList>

namespace korvo {

// The statements that apply a cached query's changes to the database.
//
// In each statement a parameter named like a field takes the field's new
// value and the prefix "old_" takes the value the field had when read.
class UpdateSql : public QObject
{
    Q_OBJECT

public:
    explicit UpdateSql(QObject *parent = nullptr);

    QString modifySql() const;
    void setModifySql(const QString &sql);
    QString insertSql() const;
    void setInsertSql(const QString &sql);
    QString deleteSql() const;
    void setDeleteSql(const QString &sql);

private:
    QString m_modify;
    QString m_insert;
    QString m_delete;
};

} // namespace korvo
