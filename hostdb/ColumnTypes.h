#pragma once

// The declared type of a table's column, read from the connection's
// schemas and kept: whether Oracle compares it as a number or as a text.

#include "hostdb/Translator.h"

#include <QHash>
#include <QString>

struct sqlite3;

namespace hostdb {

class ColumnTypes
{
public:
    explicit ColumnTypes(sqlite3 *db) : m_db(db) {}

    // table: "SCHEMA.TABLE" or "TABLE" (looked for in every schema), upper case
    ColumnKind kind(const QString &table, const QString &column);

private:
    const QHash<QString, ColumnKind> &columnsOf(const QString &table);

    sqlite3 *m_db;
    QHash<QString, QHash<QString, ColumnKind>> m_tables;
};

} // namespace hostdb
