#pragma once

#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A "Data_Base" that logs in by itself to a fresh SQLite file, with a small
// breed table: ids 1..rows, code "C<id>", description "Raça <id>", and a
// link column that is null on even ids.
struct SqliteFixture
{
    QTemporaryDir dir;
    std::unique_ptr<korvo::Database> database;

    explicit SqliteFixture(int rows = 5)
    {
        database = std::make_unique<korvo::Database>();
        database->setDatabaseName(QStringLiteral("Data_Base"));
        database->setDriverName(QStringLiteral("QSQLITE"));
        database->setParams({QStringLiteral("SERVER NAME=") + path()});
        exec(QStringLiteral("CREATE TABLE raca (id_raca INTEGER PRIMARY KEY, codigo_raca TEXT, "
                            "descricao TEXT, id_tb_raca INTEGER, peso DOUBLE, nascimento DATETIME)"));
        QSqlDatabase db = database->connection();
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO raca VALUES (?, ?, ?, ?, ?, ?)"));
        for (int id = 1; id <= rows; ++id) {
            insert.addBindValue(id);
            insert.addBindValue(QStringLiteral("C%1").arg(id));
            insert.addBindValue(QStringLiteral("Raça %1").arg(id));
            insert.addBindValue(id % 2 ? QVariant(id * 10) : QVariant());
            insert.addBindValue(id * 1.5);
            insert.addBindValue(QStringLiteral("2026-01-%1T00:00:00").arg(id % 28 + 1, 2, 10, QLatin1Char('0')));
            if (!insert.exec())
                qFatal("fixture insert failed");
        }
        db.commit();
    }

    QString path() const { return dir.filePath(QStringLiteral("test.db")); }

    void exec(const QString &sql)
    {
        korvo::Query query;
        query.setSqlText(sql);
        query.execSql();
    }

    QVariant scalar(const QString &sql)
    {
        korvo::Query query;
        query.setSqlText(sql);
        query.open();
        return query.value(0);
    }
};
