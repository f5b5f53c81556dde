#include "module/Library.h"

#include "contracts/Contracts.h"
#include "data/U_Datamodule_Library.h"
#include "data/U_FuncoesBanco.h"
#include "errors/U_Erro.h"
#include "module/LoadSequence.h"
#include "platform/app/Application.h"
#include "platform/app/Guard.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "rumenlink/U_ParametrosRumenlink.h"

#include <QCoreApplication>

namespace rumenlink {

namespace {

korvo::Application *s_app = nullptr;
bool s_objectsCreated = false;

// After a failed attempt, the next one makes only what is still missing.
void createObjects()
{
    for (const ModuleObject &object : moduleObjects()) {
        if (!object.exists())
            object.create(*s_app);
    }
    s_objectsCreated = true;
}

// The first export call of a module loaded before the host had a
// QApplication makes the windows and the data module then.
void ensureReady()
{
    if (!s_app)
        throw korvo::Error(QCoreApplication::translate("Module", "O módulo não está carregado."));
    if (!s_app->ensureGuiApplication())
        throw korvo::Error(QCoreApplication::translate(
            "Module", "O módulo precisa de uma aplicação gráfica (QApplication) no processo."));
    if (!s_objectsCreated)
        createObjects();
}

void installErrorHook()
{
    // Looked up at each call: after LibExit the reference is clear and the
    // hook itself is gone.
    s_app->setExceptionHook([](std::exception_ptr error) {
        if (F_Erro)
            F_Erro->Translate(error);
        else
            std::rethrow_exception(error);
    });
}

int languageOf(const QString &value)
{
    bool ok = false;
    const int language = value.trimmed().toInt(&ok);
    return ok ? language : 1;
}

} // namespace

void libraryLoad()
{
    if (s_app)
        return;
    korvo::MessageBox::installAsErrorBox();
    s_app = new korvo::Application;
    korvo::guarded([] { contracts::registerAll(); });
    if (korvo::Application::guiAvailable())
        korvo::guarded([] { createObjects(); });
    s_app->setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
}

void libraryUnload()
{
    if (!s_app)
        return;
    const QList<ModuleObject> &objects = moduleObjects();
    // Windows opened by the exports (modeless parameters windows) first,
    // newest first, then what LibExit would release, in its order, then the
    // rest.
    const QList<QObject *> owned = s_app->owned();
    for (auto it = owned.crbegin(); it != owned.crend(); ++it) {
        if (qobject_cast<TF_ParametrosRumenlink *>(*it))
            delete *it;
    }
    for (const ModuleObject &object : objects) {
        if (object.releasedByLibExit && object.exists())
            object.destroy();
    }
    for (const ModuleObject &object : objects) {
        if (!object.releasedByLibExit && object.exists())
            object.destroy();
    }
    delete s_app;   // whatever it still owns
    s_app = nullptr;
    s_objectsCreated = false;
    korvo::guarded([] { contracts::releaseAll(); });
}

void DBSync(QSqlDriver *handle)
{
    ensureReady();                                       // 1
    installErrorHook();                                  // 2
    korvo::Database *database = DataModule_Library->Database1;
    database->closeDataSets();                           // 3
    database->close();
    database->attach(handle);                            // 4
    const QString lines = ParametrosSessaoBDE();         // 5
    database->detach();                                  // 6
    database->setParams(lines.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)); // 7
    database->attach(handle);                            // 8
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(
        languageOf(database->param(QStringLiteral("LANGUAGE"))));               // 9
}

void Ex_F_ParametrosRumenlink(bool modal)
{
    ensureReady();
    auto *window = new TF_ParametrosRumenlink;
    s_app->adopt(window);
    F_ParametrosRumenlink = window;
    window->Exibe(modal);
}

void LibExit()
{
    if (!s_app || !s_objectsCreated)
        return;
    for (const ModuleObject &object : moduleObjects()) {
        if (object.releasedByLibExit && object.exists())
            object.destroy();
    }
    // Nothing of the error window may be called once it is gone.
    s_app->clearExceptionHook();
    // An export called after this makes the released objects again.
    s_objectsCreated = false;
}

korvo::Application *application()
{
    return s_app;
}

bool objectsCreated()
{
    return s_objectsCreated;
}

bool loaded()
{
    return s_app != nullptr;
}

} // namespace rumenlink
