#pragma once

#include "hostdb/Translator.h"

#include <QStringList>

struct sqlite3;

namespace hostdb {

// The four schemas, each one SQLite file of the directory, attached under
// the schema's name.
QStringList schemaNames();              // KORVO, KORVO_PEC, KORVO_FIS, KORVO_MAT
QString schemaFile(const QString &schema); // "korvo_pec.db"

// Creates the host's tables, the default permissions and the known error
// patterns on a connection with the four schemas attached.
bool createSchema(sqlite3 *db, OracleError *error);
bool hasSchema(sqlite3 *db);

// Runs a script of statements (SQLite dialect); maps the first failure.
bool execScript(sqlite3 *db, const char *script, OracleError *error);

} // namespace hostdb
