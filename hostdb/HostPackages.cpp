#include "hostdb/HostPackages.h"

#include "hostdb/Session.h"
#include "hostdb/Translator.h"
#include "hostdb/functions/SqliteGlue.h"

#include <sqlite3.h>

#include <cmath>

namespace hostdb {

namespace {

void resultVariant(sqlite3_context *ctx, const QVariant &v)
{
    if (v.isNull() || !v.isValid()) {
        sqlite3_result_null(ctx);
    } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        sqlite3_result_int64(ctx, v.toLongLong());
    } else if (v.typeId() == QMetaType::Double) {
        sqlite3_result_double(ctx, v.toDouble());
    } else {
        const QByteArray u = v.toString().toUtf8();
        if (u.isEmpty())
            sqlite3_result_null(ctx);
        else
            sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
}

Session *sessionOf(sqlite3_context *ctx)
{
    return static_cast<Session *>(sqlite3_user_data(ctx));
}

void fnGetEmpresa(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultVariant(ctx, sessionOf(ctx)->company);
}

void permission(sqlite3_context *ctx, const char *sql)
{
    Session *s = sessionOf(ctx);
    OracleError error;
    sqlite3_stmt *stmt = s->take(QString::fromLatin1(sql), &error);
    if (!stmt) {
        resultError(ctx, error);
        return;
    }
    bindVariant(stmt, 1, s->user());
    if (sqlite3_step(stmt) == SQLITE_ROW)
        sqlite3_result_value(ctx, sqlite3_column_value(stmt, 0));
    else
        sqlite3_result_null(ctx);
    s->giveBack(QString::fromLatin1(sql), stmt);
}

// The user's own row wins over the row for everybody (USUARIO null).
void fnNoInsert(sqlite3_context *ctx, int, sqlite3_value **)
{
    permission(ctx, "SELECT NO_INSERT FROM KORVO.PERMISSAO_REGISTRO WHERE USUARIO = ?1 OR USUARIO IS NULL "
                    "ORDER BY USUARIO IS NULL LIMIT 1");
}

void fnNoUpdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    permission(ctx, "SELECT NO_UPDATE FROM KORVO.PERMISSAO_REGISTRO WHERE USUARIO = ?1 OR USUARIO IS NULL "
                    "ORDER BY USUARIO IS NULL LIMIT 1");
}

void fnNoDelete(sqlite3_context *ctx, int, sqlite3_value **)
{
    permission(ctx, "SELECT NO_DELETE FROM KORVO.PERMISSAO_REGISTRO WHERE USUARIO = ?1 OR USUARIO IS NULL "
                    "ORDER BY USUARIO IS NULL LIMIT 1");
}

// The user's text for a raw message: the first known pattern it matches,
// the raw text itself otherwise.
void fnMensagemErro(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    Session *s = sessionOf(ctx);
    const QString sql = QStringLiteral(
        "SELECT MENSAGEM FROM KORVO.MENSAGEM_ERRO WHERE ?1 LIKE PADRAO ORDER BY ORDEM LIMIT 1");
    OracleError error;
    sqlite3_stmt *stmt = s->take(sql, &error);
    if (!stmt) {
        resultError(ctx, error);
        return;
    }
    sqlite3_bind_value(stmt, 1, argv[0]);
    if (sqlite3_step(stmt) == SQLITE_ROW)
        sqlite3_result_value(ctx, sqlite3_column_value(stmt, 0));
    else
        sqlite3_result_value(ctx, argv[0]);
    s->giveBack(sql, stmt);
}

} // namespace

QVariant normalisedNumber(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (std::floor(d) == d && std::abs(d) < 9e15)
            return qlonglong(d);
        return d;
    }
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        return ok ? normalisedNumber(d) : v;
    }
    return v;
}

void registerHostPackages(sqlite3 *db, Session *session)
{
    auto fn = [db, session](const char *qualified, int argc,
                            void (*f)(sqlite3_context *, int, sqlite3_value **)) {
        const QByteArray name = sqlFunctionName(QLatin1String(qualified)).toLatin1();
        sqlite3_create_function_v2(db, name.constData(), argc, SQLITE_UTF8, session, f,
                                   nullptr, nullptr, nullptr);
    };
    fn("KORVO.PKG_KORVO.GET_EMPRESA", 0, fnGetEmpresa);
    fn("KORVO.PKG_KORVO.GET_NO_INSERT", 0, fnNoInsert);
    fn("KORVO.PKG_KORVO.GET_NO_UPDATE", 0, fnNoUpdate);
    fn("KORVO.PKG_KORVO.GET_NO_DELETE", 0, fnNoDelete);
    fn("KORVO.PKG_ERRO.MENSAGEM_ERRO", 1, fnMensagemErro);
}

bool Session::call(const QString &procedure, const QVariantList &args, OracleError *error)
{
    auto arity = [&](int expected) {
        if (args.size() == expected)
            return true;
        *error = OracleError::make(6550, QStringLiteral("line 1, column 7:\nPLS-00306: wrong number or types of arguments in call to '%1'")
                                             .arg(procedure.section(QLatin1Char('.'), -1)));
        return false;
    };
    if (procedure == QLatin1String("KORVO.PKG_KORVO.SET_EMPRESA")) {
        if (!arity(1))
            return false;
        const QVariant value = normalisedNumber(args[0]);
        if (value.isValid() && value.typeId() == QMetaType::QString) {
            *error = OracleError::make(6502, QStringLiteral("PL/SQL: numeric or value error: character to number conversion error"));
            return false;
        }
        company = value;
        return true;
    }
    if (procedure == QLatin1String("KORVO.SET_NLS_PARAMETERS")) {
        if (!arity(0))
            return false;
        dateFormat = QStringLiteral("DD/MM/YYYY");
        return true;
    }
    if (procedure == QLatin1String("KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA")) {
        if (!arity(0))
            return false;
        // The pending inconsistencies of the session's company (all of them
        // when no company is set) replace what the work table held.
        const qint64 empresa = company.isValid() ? company.toLongLong() : 0;
        return run({QStringLiteral("DELETE FROM KORVO_FIS.INCONSISTENCIA_CONTABILIZACAO"), {}}, {}, nullptr, error)
            && run({QStringLiteral("INSERT INTO KORVO_FIS.INCONSISTENCIA_CONTABILIZACAO "
                                   "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                                   "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO "
                                   "FROM KORVO_FIS.INCONSISTENCIA_PENDENTE "
                                   "WHERE ?1 <= 0 OR CODIGO_EMPRESA = ?1 ORDER BY rowid"),
                    {QStringLiteral("EMPRESA")}},
                   {{QStringLiteral("EMPRESA"), empresa}}, nullptr, error);
    }
    if (procedure == QLatin1String("KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA")) {
        if (!arity(0))
            return false;
        return run({QStringLiteral("DELETE FROM KORVO_FIS.INCONSISTENCIA_CONTABILIZACAO"), {}}, {}, nullptr, error);
    }
    *error = OracleError::make(6550, QStringLiteral("line 1, column 7:\nPLS-00201: identifier '%1' must be declared").arg(procedure));
    return false;
}

} // namespace hostdb
