// korvo-host: the demo host. Loads the Rumenlink parameters module the way
// the host application does (dlopen, DBSync with its connection, the window,
// LibExit, dlclose) on a hostdb database.

#include "TraceFile.h"

#include "hostdb/HostDb.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>

#include <dlfcn.h>

#include <cstdio>
#include <exception>

namespace {

using DBSyncFn = void (*)(int, void *, int);
using ExFn = void (*)(int, unsigned char);
using LibExitFn = void (*)();

int fail(int code, const QString &message)
{
    std::fprintf(stderr, "korvo-host: %s\n", qPrintable(message));
    return code;
}

QString defaultModule()
{
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString &candidate : QStringList{dir + QStringLiteral("/librumenlink.so"),
                                                dir + QStringLiteral("/../module/librumenlink.so")}) {
        if (QFileInfo::exists(candidate))
            return QFileInfo(candidate).canonicalFilePath();
    }
    return dir + QStringLiteral("/librumenlink.so");
}

// The host's hand-off: its connection parameters, the language and the
// company, as "*BDE*" rows of korvo.korvo_session. No password travels here:
// the module shares the connection and never needs one.
bool writeSessionRows(QSqlDatabase &db, const QString &dir, int language, int company,
                      QString *error)
{
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("SERVER NAME"), dir},
        {QStringLiteral("NET PROTOCOL"), QStringLiteral("TNS")},
        {QStringLiteral("OPEN MODE"), QStringLiteral("READ/WRITE")},
        {QStringLiteral("LANGDRIVER"), QStringLiteral("BLLT1PT0")},
        {QStringLiteral("SQLPASSTHRU MODE"), QStringLiteral("SHARED AUTOCOMMIT")},
        {QStringLiteral("LANGUAGE"), QString::number(language)},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(company)},
    };
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral(
            "insert into korvo.korvo_session (name, c_value, n_value) values (:name, :value, :n)"))) {
        *error = insert.lastError().databaseText();
        return false;
    }
    for (int i = 0; i < rows.size(); ++i) {
        insert.bindValue(QStringLiteral(":name"), QString(QStringLiteral("*BDE*") + rows.at(i).first));
        insert.bindValue(QStringLiteral(":value"), rows.at(i).second);
        insert.bindValue(QStringLiteral(":n"), i + 1);
        if (!insert.exec()) {
            *error = insert.lastError().databaseText();
            return false;
        }
    }
    // The host works on the company it was started with.
    QSqlQuery company_(db);
    company_.prepare(QStringLiteral("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:empresa); END;"));
    company_.bindValue(QStringLiteral(":empresa"), double(company));
    if (!company_.exec()) {
        *error = company_.lastError().databaseText();
        return false;
    }
    return true;
}

// Saves a picture of the module's window once it is on screen and closes
// it. A message box shown instead of (or over) the window is saved, its
// text printed and closed: nobody is at the screen to answer it, and the
// run counts as failed.
void arrangeScreenshot(const QString &file, bool *saved, bool *message)
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(100);
    QObject::connect(poll, &QTimer::timeout, poll, [file, saved, message] {
        QWidget *window = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (box && box->isVisible()) {
                if (!*message)
                    *saved = box->grab().save(file, "PNG");
                *message = true;
                std::fprintf(stderr, "korvo-host: message shown: %s\n", qPrintable(box->text()));
                box->done(QMessageBox::Cancel);
                return;
            }
            if (w->isVisible() && w->objectName() == QLatin1String("F_ParametrosRumenlink"))
                window = w;
        }
        if (!window || window->property("korvoShot").toBool())
            return;
        window->setProperty("korvoShot", true);
        // One more turn of the event loop, so the window is fully painted.
        QTimer::singleShot(300, window, [window, file, saved, message] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (qobject_cast<QMessageBox *>(w) && w->isVisible())
                    return;   // a box came up over it; the poll takes it first
            if (!*message) {
                *saved = window->grab().save(file, "PNG");
                std::fprintf(stdout, "korvo-host: %s %s\n",
                             *saved ? "screenshot saved to" : "could not save", qPrintable(file));
            }
            window->close();
        });
    });
    poll->start();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvo-host"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Loads the Rumenlink parameters module as the host application does."));
    parser.addHelpOption();
    const QCommandLineOption databaseOption(QStringLiteral("database"),
        QStringLiteral("Host database directory (created with demo data when empty)."), QStringLiteral("DIR"));
    const QCommandLineOption moduleOption(QStringLiteral("module"),
        QStringLiteral("The module to load (default: the one built beside this program)."), QStringLiteral("FILE"));
    const QCommandLineOption languageOption(QStringLiteral("language"),
        QStringLiteral("Interface language: 1 Portuguese, 2 Spanish, 3 English."), QStringLiteral("N"),
        QStringLiteral("1"));
    const QCommandLineOption companyOption(QStringLiteral("company"),
        QStringLiteral("Company code of the session."), QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption modelessOption(QStringLiteral("modeless"),
        QStringLiteral("Open the window modeless (default: modal)."));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
        QStringLiteral("Show the window, save a PNG of it to FILE and close it."), QStringLiteral("FILE"));
    const QCommandLineOption traceOption(QStringLiteral("trace"),
        QStringLiteral("Write every statement the module sends to FILE."), QStringLiteral("FILE"));
    parser.addOptions({databaseOption, moduleOption, languageOption, companyOption, modelessOption,
                       screenshotOption, traceOption});
    parser.process(app);

    if (!parser.isSet(databaseOption))
        return fail(2, QStringLiteral("--database DIR is required"));
    bool ok = false;
    const int language = parser.value(languageOption).toInt(&ok);
    if (!ok)
        return fail(2, QStringLiteral("--language needs a number"));
    const int company = parser.value(companyOption).toInt(&ok);
    if (!ok)
        return fail(2, QStringLiteral("--company needs a number"));
    const QString dir = QFileInfo(parser.value(databaseOption)).absoluteFilePath();
    const QString modulePath = parser.isSet(moduleOption) ? parser.value(moduleOption) : defaultModule();
    const bool modal = !parser.isSet(modelessOption);
    TraceFile trace;
    if (QString error; parser.isSet(traceOption) && !trace.open(parser.value(traceOption), &error))
        return fail(2, QStringLiteral("cannot write the trace %1: %2").arg(parser.value(traceOption), error));

    // The database: opened, or created with demo data on first use.
    hostdb::registerDriver();
    if (!QFileInfo::exists(dir + QStringLiteral("/korvo.db"))) {
        try {
            hostdb::CreateOptions options;
            options.demo = true;
            hostdb::createDatabase(dir, options);
            std::fprintf(stdout, "korvo-host: created a demo database in %s\n", qPrintable(dir));
        } catch (const std::exception &e) {
            return fail(3, QStringLiteral("cannot create a database in %1: %2").arg(dir, QString::fromUtf8(e.what())));
        }
    }
    // The module's own settings (used only if it ever logs in by itself).
    if (qEnvironmentVariableIsEmpty("KORVO_MODULE_SETTINGS") && QFileInfo::exists(hostdb::settingsFile(dir)))
        qputenv("KORVO_MODULE_SETTINGS", hostdb::settingsFile(dir).toLocal8Bit());

    int status = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(hostdb::driverName(), QStringLiteral("host"));
        db.setDatabaseName(dir);
        if (!db.open())
            return fail(3, QStringLiteral("cannot open the database %1: %2").arg(dir, db.lastError().text()));
        QString error;
        if (!writeSessionRows(db, dir, language, company, &error))
            return fail(3, QStringLiteral("cannot write the session rows: %1").arg(error));

        // Armed before loading: the module may show a message while it loads.
        bool saved = false;
        bool message = false;
        if (parser.isSet(screenshotOption))
            arrangeScreenshot(parser.value(screenshotOption), &saved, &message);
        void *module = dlopen(QFile::encodeName(modulePath).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            return fail(4, QStringLiteral("cannot load the module %1: %2")
                               .arg(modulePath, QString::fromLocal8Bit(dlerror())));
        auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(module, "DBSync"));
        auto exParametros = reinterpret_cast<ExFn>(dlsym(module, "Ex_F_ParametrosRumenlink"));
        auto libExit = reinterpret_cast<LibExitFn>(dlsym(module, "LibExit"));
        for (const auto &[name, symbol] : {std::pair{"DBSync", reinterpret_cast<void *>(dbSync)},
                                           std::pair{"Ex_F_ParametrosRumenlink", reinterpret_cast<void *>(exParametros)},
                                           std::pair{"LibExit", reinterpret_cast<void *>(libExit)}}) {
            if (!symbol) {
                dlclose(module);
                return fail(5, QStringLiteral("the module %1 has no export %2").arg(modulePath, QLatin1String(name)));
            }
        }

        try {
            dbSync(0, db.driver(), 0);
            exParametros(0, modal ? 1 : 0);
            if (!modal) {
                // The host's own event loop, until the window is closed.
                bool open = false;
                for (QWidget *w : QApplication::topLevelWidgets())
                    open = open || (w->isVisible() && w->objectName() == QLatin1String("F_ParametrosRumenlink"));
                if (open)
                    app.exec();
            }
        } catch (const std::exception &e) {
            status = fail(6, QStringLiteral("the module failed: %1").arg(QString::fromUtf8(e.what())));
        }
        libExit();
        dlclose(module);
        if (status == 0 && message)
            status = fail(8, QStringLiteral("a message was shown instead of the window"));
        if (status == 0 && parser.isSet(screenshotOption) && !saved)
            status = fail(7, QStringLiteral("no screenshot was taken"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("host"));
    return status;
}
