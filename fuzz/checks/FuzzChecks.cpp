#include "fuzz/checks/FuzzChecks.h"

namespace korvo::fuzz {

const QList<Target> &targets()
{
    static const QList<Target> all{
        {"translator", checkTranslator},
        {"sqlparams", checkSqlParams},
        {"searchsql", checkSearchSql},
        {"contract", checkContract},
        {"criteria", checkCriteria},
        {"hostfunctions", checkHostFunctions},
    };
    return all;
}

Check findCheck(const char *name)
{
    for (const Target &t : targets()) {
        if (qstrcmp(t.name, name) == 0)
            return t.check;
    }
    return nullptr;
}

} // namespace korvo::fuzz
