#pragma once

#include "platform/db/Database.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

// "Data_Base" on a fresh SQLite file with suppliers 1..rows: a code, a name
// ("Fornecedor 00001") and a row key ("R1").
struct SupplierDatabase
{
    QTemporaryDir dir;
    std::unique_ptr<korvo::Database> database;

    explicit SupplierDatabase(int rows)
    {
        database = std::make_unique<korvo::Database>();
        database->setDatabaseName(QStringLiteral("Data_Base"));
        database->setDriverName(QStringLiteral("QSQLITE"));
        database->setParams({QStringLiteral("SERVER NAME=") + dir.filePath(QStringLiteral("g.db"))});
        QSqlDatabase db = database->connection();
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("CREATE TABLE fornecedor (codigo INTEGER, razao TEXT, rowid_ TEXT)")))
            qFatal("create failed");
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO fornecedor VALUES (?, ?, ?)"));
        for (int i = 1; i <= rows; ++i) {
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("Fornecedor %1").arg(i, 5, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("R%1").arg(i));
            if (!q.exec())
                qFatal("insert failed");
        }
        db.commit();
    }
};
