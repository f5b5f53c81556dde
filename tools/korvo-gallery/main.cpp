// korvo-gallery: the framework's windows on a hostdb database, for trying
// them by hand and for screenshots.
//
//   korvo-gallery COMMAND --database DIR [options]
//
// The commands live in files of their own (see Gallery.h); --help lists
// them with their options.

#include "Gallery.h"

#include "hostdb/HostDb.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Qt takes "-style X" / "--style X" as its widget style: our --style must
// never reach the application object.
std::vector<char *> qtArguments(int argc, char **argv, QStringList &raw)
{
    std::vector<char *> qtArgs;
    for (int i = 0; i < argc; ++i) {
        raw << QString::fromLocal8Bit(argv[i]);
        const QByteArray arg(argv[i]);
        if (i > 0 && (arg == "--style" || arg == "-style")) {
            if (i + 1 < argc)
                raw << QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        if (i > 0 && (arg.startsWith("--style=") || arg.startsWith("-style=")))
            continue;
        qtArgs.push_back(argv[i]);
    }
    return qtArgs;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList rawArgs;
    std::vector<char *> qtArgs = qtArguments(argc, argv, rawArgs);
    int qtArgc = int(qtArgs.size());
    qtArgs.push_back(nullptr);
    QApplication qtApp(qtArgc, qtArgs.data());
    QApplication::setApplicationName(u"korvo-gallery"_s);

    QStringList names;
    QString summary = u"Opens the framework's windows on a hostdb database.\nCommands:\n"_s;
    for (const gallery::Command &command : gallery::commands()) {
        names << command.name;
        summary += u"  "_s + command.name + u": "_s + command.summary + u'\n';
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(summary);
    parser.addHelpOption();
    parser.addPositionalArgument(u"command"_s, names.join(u", "_s));
    parser.addOption(gallery::option(u"database"_s, u"DIR"_s, u"hostdb database directory"_s));
    parser.addOption(gallery::option(u"sql"_s, u"SQL"_s, u"the SELECT statement"_s));
    parser.addOption(gallery::option(u"screenshot"_s, u"FILE"_s, u"save the window as a PNG and close it"_s));
    parser.addOption(gallery::option(u"language"_s, u"N"_s, u"1 Portuguese, 2 Spanish, 3 English"_s, u"1"_s));
    parser.addOption(gallery::flag(u"titled"_s, u"draw the window's caption above its --screenshot picture"_s));
    QSet<QString> known = {u"database"_s, u"sql"_s, u"screenshot"_s, u"language"_s, u"titled"_s};
    for (const gallery::Command &command : gallery::commands()) {
        for (const QCommandLineOption &option : command.options) {
            if (!known.contains(option.names().constFirst())) {
                known.insert(option.names().constFirst());
                parser.addOption(option);
            }
        }
    }
    parser.process(rawArgs);

    const QStringList args = parser.positionalArguments();
    const auto found = std::find_if(gallery::commands().cbegin(), gallery::commands().cend(),
                                    [&](const gallery::Command &c) { return c.name == args.value(0); });
    if (args.size() != 1 || found == gallery::commands().cend()) {
        gallery::err() << "korvo-gallery: give one command: " << names.join(u", "_s) << " (see --help)\n";
        return 2;
    }
    const QString dir = parser.value(u"database"_s);
    if (!parser.isSet(u"database"_s)) {
        gallery::err() << "korvo-gallery: --database is required\n";
        return 2;
    }
    bool languageOk = false;
    const int language = parser.value(u"language"_s).toInt(&languageOk);
    if (!languageOk || language < 1 || language > korvo::LanguageDispatcher::NumOfLanguages) {
        gallery::err() << "korvo-gallery: --language is 1 (Portuguese), 2 (Spanish) or 3 (English)\n";
        return 2;
    }
    if (!QFileInfo::exists(QDir(dir).filePath(u"korvo.db"_s))) {
        gallery::err() << "korvo-gallery: no hostdb database in " << dir
                       << " (make one with korvo-hostdb create DIR --demo)\n";
        return 2;
    }

    // Play the host: open its database and hand the connection over.
    hostdb::registerDriver();
    QSqlDatabase host = QSqlDatabase::addDatabase(hostdb::driverName(), u"gallery-host"_s);
    host.setDatabaseName(dir);
    if (!host.open()) {
        gallery::err() << "korvo-gallery: " << host.lastError().text() << '\n';
        return 1;
    }

    gallery::setTitledPictures(parser.isSet(u"titled"_s));
    // The windows speak the language the host would hand over.
    korvo::LanguageDispatcher dispatcher;
    dispatcher.makeMain();
    dispatcher.setActiveLanguage(language);

    int status = 0;
    {
        korvo::MessageBox::installAsErrorBox();
        korvo::Application app;
        app.setExceptionHook([&status](std::exception_ptr error) {
            gallery::err() << "korvo-gallery: " << korvo::Application::messageOf(error) << '\n';
            status = 1;
        });
        korvo::Database database;
        database.setDatabaseName(u"Data_Base"_s);
        database.attach(host.driver());

        gallery::Context context{parser, app, dir};
        const int result = found->run(context);
        if (status == 0)
            status = result;
        database.detach();
    }
    host.close();
    return status;
}
