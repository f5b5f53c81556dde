#include "hostdb/OracleNumbers.h"

#include "hostdb/functions/Operands.h"

namespace hostdb {

QByteArray oracleNumberText(double value)
{
    return OracleDecimal::fromDouble(value).toText();
}

void registerNumberFunctions(sqlite3 *db, QString (*dateFormat)(void *), void *context)
{
    auto *c = new FunctionContext{dateFormat, context};
    registerNumberMath(db);
    registerComparisons(db);
    registerDateFunctions(db, c);
    registerConversions(db, c);
}

} // namespace hostdb
