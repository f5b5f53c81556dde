// korvo-gallery: the framework's windows on a hostdb database.
//
//   korvo-gallery pick     --database DIR --sql "SELECT ..." [--style single|word] [--order FIELD]
//   korvo-gallery pick2    --database DIR --sql "SELECT ..." [--style single|word]
//   korvo-gallery pick-old --database DIR --sql "SELECT ... :WordSearch ..." [--style single|word]
//
// Each opens its search dialog (first column returned, second searched,
// "Contendo") and prints the returned value, or Null, on standard output.
// --screenshot FILE saves a PNG of the dialog as first shown and cancels.

#include "hostdb/HostDb.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageBox.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTextStream>
#include <QWindow>

#include <vector>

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

// Shows the dialog, lets it paint, saves it and cancels.
void screenshotInstead(const QString &file, bool &saved)
{
    korvo::MessageBox::setDialogRunner([file, &saved](QDialog *dialog) {
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
        QDeadlineTimer deadline(3000);
        while (!deadline.hasExpired()
               && !(dialog->windowHandle() && dialog->windowHandle()->isExposed()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // A few more rounds for the grid's first rows and the focus.
        QDeadlineTimer settle(300);
        while (!settle.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        saved = dialog->grab().save(file, "PNG");
        dialog->reject();
        return dialog->result();
    });
}

QString printable(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("Null") : value.toString();
}

} // namespace

int main(int argc, char **argv)
{
    // Qt takes "-style X" / "--style X" as its widget style: our --style
    // never reaches the application object.
    QStringList rawArgs;
    std::vector<char *> qtArgs;
    for (int i = 0; i < argc; ++i) {
        rawArgs << QString::fromLocal8Bit(argv[i]);
        const QByteArray arg(argv[i]);
        if (i > 0 && (arg == "--style" || arg == "-style")) {
            if (i + 1 < argc)
                rawArgs << QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        if (i > 0 && (arg.startsWith("--style=") || arg.startsWith("-style=")))
            continue;
        qtArgs.push_back(argv[i]);
    }
    int qtArgc = int(qtArgs.size());
    qtArgs.push_back(nullptr);
    QApplication qtApp(qtArgc, qtArgs.data());
    QApplication::setApplicationName(QStringLiteral("korvo-gallery"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Opens the framework's windows on a hostdb database.\n"
        "Commands: pick (global search dialog), pick2 (earlier dialog), pick-old (oldest dialog;\n"
        "its statement carries the parameter :WordSearch when the search panel is on)."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("pick, pick2 or pick-old"));
    const QCommandLineOption databaseOption(QStringLiteral("database"),
                                            QStringLiteral("hostdb database directory"),
                                            QStringLiteral("DIR"));
    const QCommandLineOption sqlOption(QStringLiteral("sql"), QStringLiteral("the SELECT statement"),
                                       QStringLiteral("SQL"));
    const QCommandLineOption styleOption(QStringLiteral("style"),
                                         QStringLiteral("single (list only) or word (with search panel)"),
                                         QStringLiteral("STYLE"), QStringLiteral("word"));
    const QCommandLineOption orderOption(QStringLiteral("order"),
                                         QStringLiteral("result column to sort by first (pick)"),
                                         QStringLiteral("FIELD"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
                                              QStringLiteral("save the dialog as a PNG and cancel"),
                                              QStringLiteral("FILE"));
    parser.addOptions({databaseOption, sqlOption, styleOption, orderOption, screenshotOption});
    parser.process(rawArgs);

    const QStringList args = parser.positionalArguments();
    const QString command = args.value(0);
    if (args.size() != 1 || !(command == u"pick" || command == u"pick2" || command == u"pick-old")) {
        err() << "korvo-gallery: give one command: pick, pick2 or pick-old (see --help)\n";
        return 2;
    }
    if (!parser.isSet(databaseOption) || !parser.isSet(sqlOption)) {
        err() << "korvo-gallery: --database and --sql are required\n";
        return 2;
    }
    const QString style = parser.value(styleOption);
    if (style != u"single" && style != u"word") {
        err() << "korvo-gallery: --style is single or word\n";
        return 2;
    }
    const bool word = style == u"word";
    const QString dir = parser.value(databaseOption);
    if (!QFileInfo::exists(QDir(dir).filePath(QStringLiteral("korvo.db")))) {
        err() << "korvo-gallery: no hostdb database in " << dir
              << " (make one with korvo-hostdb create DIR --demo)\n";
        return 2;
    }

    // Play the host: open its database and hand the connection over.
    hostdb::registerDriver();
    QSqlDatabase host = QSqlDatabase::addDatabase(hostdb::driverName(), QStringLiteral("gallery-host"));
    host.setDatabaseName(dir);
    if (!host.open()) {
        err() << "korvo-gallery: " << host.lastError().text() << '\n';
        return 1;
    }

    int status = 0;
    {
        korvo::Application app;
        app.setExceptionHook([&status](std::exception_ptr error) {
            err() << "korvo-gallery: " << korvo::Application::messageOf(error) << '\n';
            status = 1;
        });
        korvo::Database database;
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.attach(host.driver());

        bool saved = false;
        const bool screenshot = parser.isSet(screenshotOption);
        if (screenshot)
            screenshotInstead(parser.value(screenshotOption), saved);

        const QString sql = parser.value(sqlOption);
        QVariant result;
        try {
            if (command == u"pick") {
                F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
                result = F_PesquisaGlobal5->Open(sql, 1, 2, 3, word ? pgWordSearch : pgSingle,
                                                 parser.value(orderOption));
            } else if (command == u"pick2") {
                F_PesquisaGlobal2 = new TF_PesquisaGlobal2;
                result = F_PesquisaGlobal2->Open(sql, 1, 2, 1,
                                                 word ? TF_PesquisaGlobal2::pgWordSearch
                                                      : TF_PesquisaGlobal2::pgSingle);
            } else {
                F_PesquisaGlobal = new TF_PesquisaGlobal;
                F_PesquisaGlobal->Query->setSqlText(sql);
                F_PesquisaGlobal->ResultField = 1;
                F_PesquisaGlobal->WordSearch = word;
                result = F_PesquisaGlobal->Open();
            }
        } catch (...) {
            err() << "korvo-gallery: " << korvo::Application::messageOf(std::current_exception()) << '\n';
            status = 1;
        }
        delete F_PesquisaGlobal5;
        F_PesquisaGlobal5 = nullptr;
        delete F_PesquisaGlobal2;
        F_PesquisaGlobal2 = nullptr;
        delete F_PesquisaGlobal;
        F_PesquisaGlobal = nullptr;
        database.detach();

        if (screenshot && !saved) {
            err() << "korvo-gallery: could not save " << parser.value(screenshotOption) << '\n';
            status = 1;
        }
        if (status == 0)
            out() << printable(result) << '\n';
    }
    host.close();
    return status;
}
