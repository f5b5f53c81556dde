#pragma once

#include "hostdb/Translator.h"

namespace hostdb {

class Session;

// The small known data set of the test fixture: the seven catalogues and
// their traceability tables, two companies with logos, five suppliers and
// the purchase-order parameters (see docs/hostdb.md for the rows).
bool fillBaseData(Session &session, OracleError *error);
// Adds to the base set what a demo shows on top: more suppliers and two
// pending accounting inconsistencies.
bool fillDemoExtras(Session &session, OracleError *error);
// Adds count generated suppliers after the highest existing code.
bool fillSuppliers(Session &session, int count, OracleError *error);
// Adds count generated rows to each of the seven catalogues of the mapping
// tabs, linked in part to the traceability codes there are.
bool fillCatalogues(Session &session, int count, OracleError *error);

// A Brazilian CNPJ with valid check digits for a base of 12 digits.
QString cnpj(qint64 base12);

} // namespace hostdb
