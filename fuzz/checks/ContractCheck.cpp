#include "fuzz/checks/FuzzChecks.h"

#include "contracts/ContractError.h"
#include "contracts/services/ContractUnit.h"

namespace korvo::fuzz {

// A contract file either loads or is refused with its file and line; any
// other way out (a crash, another exception, a sanitizer report) fails.
QString checkContract(QByteArrayView input)
{
    static const contracts::NamespaceRoots roots = contracts::NamespaceRoots::standard();
    try {
        const auto unit = contracts::ContractUnit::load(QStringLiteral("fuzz.wsc"),
                                                        input.toByteArray(), roots);
        if (!unit)
            return QStringLiteral("no unit and no error");
    } catch (const contracts::ContractError &e) {
        if (e.file() != QLatin1String("fuzz.wsc"))
            return QStringLiteral("error names another file: ") + e.file();
    }
    return {};
}

} // namespace korvo::fuzz
