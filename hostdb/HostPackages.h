#pragma once

// The host's PL/SQL packages as a session sees them: the functions SQL calls
// (PKG_KORVO.GET_EMPRESA, the permissions, PKG_ERRO.MENSAGEM_ERRO) and the
// procedures a block calls (Session::call).

#include <QVariant>

struct sqlite3;

namespace hostdb {

class Session;

void registerHostPackages(sqlite3 *db, Session *session);

// A number as Oracle keeps it: integral values as integers.
QVariant normalisedNumber(const QVariant &v);

} // namespace hostdb
