#include "hostdb/ColumnTypes.h"

#include "hostdb/Schema.h"

#include <sqlite3.h>

namespace hostdb {

namespace {

ColumnKind kindOfDeclaration(QByteArray declared)
{
    declared = declared.toUpper();
    if (declared.contains("CHAR") || declared.contains("CLOB") || declared.contains("TEXT"))
        return ColumnKind::Text;
    if (declared.contains("INT") || declared.contains("NUM") || declared.contains("REAL")
        || declared.contains("FLOA") || declared.contains("DOUB") || declared.contains("DEC"))
        return ColumnKind::Number;
    if (declared.contains("DATE"))
        return ColumnKind::Date;
    return ColumnKind::Unknown; // BLOB, none
}

bool isView(sqlite3 *db, const QString &schema, const QString &name)
{
    const QByteArray sql = QStringLiteral("SELECT 1 FROM \"%1\".sqlite_master WHERE type = 'view' AND name = ?1 COLLATE NOCASE")
                               .arg(schema).toUtf8();
    sqlite3_stmt *stmt = nullptr;
    bool view = false;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        const QByteArray utf8 = name.toUtf8();
        sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        view = sqlite3_step(stmt) == SQLITE_ROW;
    }
    sqlite3_finalize(stmt);
    return view;
}

} // namespace

ColumnKind ColumnTypes::kind(const QString &table, const QString &column)
{
    return tableOf(table).kinds.value(column.toUpper(), ColumnKind::Unknown);
}

TableDeclaration ColumnTypes::declaration(const QString &table)
{
    return tableOf(table).declaration;
}

const ColumnTypes::Table &ColumnTypes::tableOf(const QString &table)
{
    if (const auto it = m_tables.constFind(table); it != m_tables.cend())
        return *it;
    Table found;
    const qsizetype dot = table.indexOf(QLatin1Char('.'));
    const QStringList schemas = dot < 0 ? QStringList{QStringLiteral("main")} + schemaNames()
                                        : QStringList{table.left(dot)};
    const QString name = dot < 0 ? table : table.mid(dot + 1);
    for (const QString &schema : schemas) {
        if (!found.kinds.isEmpty() || schema.contains(QLatin1Char('"')) || name.contains(QLatin1Char('"')))
            break;
        const QByteArray sql = QStringLiteral("PRAGMA \"%1\".table_info(\"%2\")").arg(schema, name).toUtf8();
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            continue;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const QString col = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1))).toUpper();
            const QByteArray type(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2)));
            found.kinds.insert(col, kindOfDeclaration(type));
            const auto *dflt = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 4));
            found.declaration.columns.append({col, QString::fromUtf8(type).toUpper(),
                                              dflt ? QString::fromUtf8(dflt) : QString(), sqlite3_column_int(stmt, 3) != 0});
        }
        sqlite3_finalize(stmt);
        if (!found.kinds.isEmpty()) {
            found.declaration.schema = schema.toUpper();
            found.declaration.table = name.toUpper();
            found.declaration.view = isView(m_db, schema, name);
        }
    }
    // A table not there yet is looked for again next time.
    if (found.kinds.isEmpty()) {
        static const Table none;
        return none;
    }
    return *m_tables.insert(table, found);
}

} // namespace hostdb
