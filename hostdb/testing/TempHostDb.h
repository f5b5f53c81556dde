#pragma once

#include "hostdb/HostDb.h"
#include "hostdb/DirectoryState.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>

class QSqlDriver;

namespace hostdb {

// A fresh host database in a temporary directory for one test, with an open
// connection (the host's trusted session) and the controls tests need.
//
//   hostdb::TempHostDb db;               // schema + small known data set
//   QSqlQuery q(db.database());
//   db.exec("UPDATE korvo_pec.raca SET id_tb_raca = NULL WHERE id_raca = 1");
//   db.statements();                     // what was sent since clearStatements()
//
// Failing setup statements throw hostdb::Error with the database's text.
class TempHostDb
{
public:
    enum class Data {
        Small, // schema, a small known data set (see docs/hostdb.md)
        Demo,  // schema and the demo data set
        Empty  // schema only
    };

    explicit TempHostDb(Data data = Data::Small);
    ~TempHostDb();
    TempHostDb(const TempHostDb &) = delete;
    TempHostDb &operator=(const TempHostDb &) = delete;

    QString directory() const;
    QString connectionName() const;
    QSqlDatabase database() const;
    QSqlDriver *driver() const;

    // Credentials of the module's own login and of role KORVO_USER, also
    // written to settingsFile(directory()).
    Credentials credentials() const;

    // Opens another connection to the same directory (e.g. the module's own
    // login). Empty user name: trusted session. The connection is removed
    // with the fixture. Returns it even when open() failed (check isOpen()).
    QSqlDatabase openConnection(const QString &name, const QString &user = {},
                                const QString &password = {});

    // Runs one Oracle-dialect statement or block on database(); throws Error.
    // Statements run here are not recorded by the observer.
    void exec(const QString &sql, const QVariantMap &binds = {});
    // The first column of the first row, or an invalid QVariant for no row.
    QVariant scalar(const QString &sql, const QVariantMap &binds = {});
    // Every row, every column.
    QList<QVariantList> rows(const QString &sql, const QVariantMap &binds = {});

    // Statement observer: every statement sent to this directory through the
    // driver, on any connection, since the fixture was made or last cleared.
    QList<ObservedStatement> statements() const;
    void clearStatements();

    // Shifts SYSDATE for every connection to this directory.
    void setClockOffset(qint64 seconds);

    // What korvo.pkg_korvo.get_NO_INSERT / get_NO_UPDATE / get_NO_DELETE
    // return (a null QVariant returns NULL). Default: 0, 0, 0.
    void setPermissions(const QVariant &noInsert, const QVariant &noUpdate,
                        const QVariant &noDelete);

    // Adds a pending accounting inconsistency, recorded into
    // KORVO_FIS.INCONSISTENCIA_CONTABILIZACAO by
    // KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia.
    void addPendingInconsistency(int empresa, const QDateTime &data, const QString &chave,
                                 const QString &especie, const QString &documento,
                                 const QString &descricaoErro);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace hostdb
