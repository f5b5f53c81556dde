#include "Report.h"

#include "contracts/ContractError.h"
#include "contracts/Contracts.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

int usage(QTextStream &err)
{
    err << "usage: korvo-contracts [--json] COMMAND\n"
           "  list                    contract units in registration order, with call counts\n"
           "  port NAME               a port type's operations, actions and registrations\n"
           "  type NAMESPACE XMLNAME  what a type look-up returns\n"
           "  calls                   every registration call, in order\n"
           "  maps                    the JSON mapping tables with their entries\n"
           "  roots                   the namespace roots the contracts use\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    const bool json = args.removeAll(QStringLiteral("--json")) > 0;
    if (args.isEmpty())
        return usage(err);

    try {
        contracts::registerAll();
    } catch (const korvo::Error &e) {
        err << e.message() << '\n';
        return 1;
    }
    const auto &rt = korvo::soap::runtime();
    const QString command = args.takeFirst();
    contracts::tool::Report report;
    if (command == QLatin1String("list") && args.isEmpty())
        report = contracts::tool::listUnits(rt);
    else if (command == QLatin1String("port") && args.size() == 1)
        report = contracts::tool::portType(rt, args.at(0));
    else if (command == QLatin1String("type") && args.size() == 2)
        report = contracts::tool::typeLookup(rt, args.at(0), args.at(1));
    else if (command == QLatin1String("calls") && args.isEmpty())
        report = contracts::tool::calls(rt);
    else if (command == QLatin1String("maps") && args.isEmpty())
        report = contracts::tool::maps();
    else if (command == QLatin1String("roots") && args.isEmpty())
        report = contracts::tool::roots();
    else
        return usage(err);

    if (!report.error.isEmpty()) {
        err << report.error << '\n';
        return 1;
    }
    if (json)
        out << report.json.toJson(QJsonDocument::Indented);
    else
        for (const auto &line : std::as_const(report.lines))
            out << line << '\n';
    return 0;
}
