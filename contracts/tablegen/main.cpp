// korvo-wscgen <output.cpp> <file.wsc>...
// Reads every contract file with the module's reader and writes them as the
// constant tables the module loads. A malformed file stops the build here,
// with its file and line.

#include "contracts/ContractError.h"
#include "contracts/tablegen/TableWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fputs("usage: korvo-wscgen <output.cpp> <file.wsc>...\n", stderr);
        return 2;
    }
    try {
        contracts::UnitList units;
        for (const QString &path : args.mid(1)) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                throw contracts::ContractError(path, 0, QStringLiteral("cannot be read"));
            units.push_back(contracts::ContractUnit::load(path, f.readAll(), contracts::NamespaceRoots::standard()));
        }
        contracts::sortUnits(units);
        QSaveFile out(args.first());
        if (!out.open(QIODevice::WriteOnly)
            || out.write(contracts::writeUnitTables(units).toUtf8()) < 0 || !out.commit()) {
            std::fprintf(stderr, "korvo-wscgen: cannot write %s\n", qPrintable(args.first()));
            return 1;
        }
    } catch (const contracts::ContractError &e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
