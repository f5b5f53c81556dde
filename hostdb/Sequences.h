#pragma once

// Oracle's sequences: each schema keeps its own in a table HOSTDB_SEQUENCE
// (name, next value, increment, bounds), which the schema listing leaves
// out; the session keeps each sequence's CURRVAL.

#include <QString>

struct sqlite3;

namespace hostdb {

class Session;

// The table of a schema's sequences, made by its first CREATE SEQUENCE.
QString sequenceTableDefinition(const QString &schema);

// HOSTDB_NEXTVAL(schema, name) and HOSTDB_CURRVAL(schema, name).
void registerSequenceFunctions(sqlite3 *db, Session *session);

} // namespace hostdb
