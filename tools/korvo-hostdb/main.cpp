// korvo-hostdb: the host database's command-line tool.
//
//   korvo-hostdb create DIR [--demo] [--rows N] [--catalogue-rows N]
//   korvo-hostdb sql DIR "statement"

#include "hostdb/HostDb.h"
#include "hostdb/OracleDecimal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

int usage()
{
    err() << "usage:\n"
             "  korvo-hostdb create DIR [--demo] [--rows N] [--catalogue-rows N]\n"
             "      creates (or completes) the host database in DIR; --demo adds the demo\n"
             "      data set, --rows N adds N generated suppliers, --catalogue-rows N adds\n"
             "      N generated rows to each of the seven mapping catalogues. The module's\n"
             "      login is written to DIR/module.conf, readable by you alone.\n"
             "  korvo-hostdb sql DIR \"statement\"\n"
             "      runs one Oracle-dialect statement or BEGIN ... END; block and prints\n"
             "      its rows as a table.\n";
    err().flush();
    return 2;
}

QString display(const QVariant &v)
{
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QByteArray:
        return QStringLiteral("<%1 bytes>").arg(v.toByteArray().size());
    case QMetaType::Double:
        // A number as Oracle writes it (.5, no exponent while it fits).
        return QString::fromLatin1(hostdb::OracleDecimal::fromDouble(v.toDouble()).toText());
    default:
        return v.toString();
    }
}

int create(const QStringList &args)
{
    if (args.isEmpty())
        return usage();
    hostdb::CreateOptions options;
    QString dir;
    const std::pair<QLatin1String, int *> counts[] = {{QLatin1String("--rows"), &options.extraSuppliers},
                                                      {QLatin1String("--catalogue-rows"), &options.catalogueRows}};
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const auto count = std::find_if(std::begin(counts), std::end(counts), [&](const auto &c) { return c.first == a; });
        if (a == QLatin1String("--demo")) {
            options.demo = true;
        } else if (count != std::end(counts) && i + 1 < args.size()) {
            bool ok = false;
            *count->second = args[++i].toInt(&ok);
            if (!ok || *count->second < 0) {
                err() << "korvo-hostdb: " << count->first << " needs a non-negative number\n";
                return 2;
            }
        } else if (!a.startsWith(QLatin1String("--")) && dir.isEmpty()) {
            dir = a;
        } else {
            return usage();
        }
    }
    if (dir.isEmpty())
        return usage();
    try {
        const hostdb::Credentials c = hostdb::createDatabase(dir, options);
        out() << "created the host database in " << c.serverName << '\n'
              << "module login (user " << c.userName << ") and role password written to "
              << hostdb::settingsFile(dir) << '\n';
    } catch (const hostdb::Error &e) {
        err() << "korvo-hostdb: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

int sql(const QStringList &args)
{
    if (args.size() != 2)
        return usage();
    const QString dir = args[0];
    if (!QFileInfo(dir).isDir() || !QFileInfo::exists(dir + QStringLiteral("/korvo.db"))) {
        err() << "korvo-hostdb: " << dir << " holds no host database (run: korvo-hostdb create "
              << dir << ")\n";
        return 1;
    }
    hostdb::registerDriver();
    int status = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(hostdb::driverName(), QStringLiteral("tool"));
        db.setDatabaseName(dir);
        if (!db.open()) {
            err() << "korvo-hostdb: " << db.lastError().databaseText() << '\n';
            status = 1;
        } else {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.exec(args[1])) {
                err() << "korvo-hostdb: " << q.lastError().databaseText() << '\n';
                if (!q.lastError().driverText().isEmpty())
                    err() << "  (" << q.lastError().driverText() << ")\n";
                status = 1;
            } else if (q.isSelect()) {
                const QSqlRecord rec = q.record();
                QList<QStringList> rows;
                QList<int> widths;
                QStringList header;
                for (int i = 0; i < rec.count(); ++i) {
                    header << rec.fieldName(i);
                    widths << int(rec.fieldName(i).size());
                }
                while (q.next()) {
                    QStringList row;
                    for (int i = 0; i < rec.count(); ++i) {
                        row << display(q.value(i)).replace(QLatin1Char('\n'), QLatin1Char(' '));
                        widths[i] = std::max(widths[i], int(row.last().size()));
                    }
                    rows << row;
                }
                auto line = [&](const QStringList &cells) {
                    QStringList padded;
                    for (int i = 0; i < cells.size(); ++i)
                        padded << cells[i].leftJustified(widths[i]);
                    out() << padded.join(QStringLiteral(" | ")).trimmed() << '\n';
                };
                line(header);
                QStringList rule;
                for (int w : std::as_const(widths))
                    rule << QString(w, QLatin1Char('-'));
                out() << rule.join(QStringLiteral("-+-")) << '\n';
                for (const QStringList &r : std::as_const(rows))
                    line(r);
                out() << '(' << rows.size() << (rows.size() == 1 ? " row)\n" : " rows)\n");
            } else {
                const int n = q.numRowsAffected();
                out() << (n > 0 ? QStringLiteral("%1 row(s) changed").arg(n) : QStringLiteral("done")) << '\n';
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tool"));
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    int status;
    if (command == QLatin1String("create"))
        status = create(args);
    else if (command == QLatin1String("sql"))
        status = sql(args);
    else
        status = usage();
    out().flush();
    err().flush();
    return status;
}
