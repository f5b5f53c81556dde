#pragma once

// The declared types of a table's columns, read from the connection's
// schemas and kept: whether Oracle compares a column as a number or as a
// text, and the rules a value written into it obeys.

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
    TableDeclaration declaration(const QString &table);

    // A table made or dropped: look again.
    void forget() { m_tables.clear(); }

private:
    struct Table
    {
        TableDeclaration declaration;
        QHash<QString, ColumnKind> kinds;
    };
    const Table &tableOf(const QString &table);

    sqlite3 *m_db;
    QHash<QString, Table> m_tables;
};

} // namespace hostdb
