#include "data/ModuleSettings.h"

#include "platform/base/Errors.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace rumenlink {

namespace {

// The folder of the binary this code lives in: the module's .so when the
// host loaded it, the executable when linked statically (tests, tools).
QString moduleFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&moduleFolder), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return {};
}

bool isOff(const QString &value)
{
    static const QStringList off = {QStringLiteral("false"), QStringLiteral("0"), QStringLiteral("no"),
                                    QStringLiteral("off"), QStringLiteral("não"), QStringLiteral("nao")};
    return off.contains(value.trimmed().toLower());
}

void overrideFromEnvironment(QString &value, const char *variable)
{
    if (qEnvironmentVariableIsSet(variable))
        value = qEnvironmentVariable(variable);
}

} // namespace

QString ModuleSettings::settingsFile()
{
    const QString fromEnvironment = qEnvironmentVariable("KORVO_MODULE_SETTINGS");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString folder = moduleFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/rumenlink.conf");
}

ModuleSettings ModuleSettings::load()
{
    return loadFile(settingsFile());
}

ModuleSettings ModuleSettings::loadFile(const QString &path)
{
    ModuleSettings settings;
    QFile file(path);
    if (!path.isEmpty() && file.exists()) {
        const auto others = QFileDevice::ReadGroup | QFileDevice::ReadOther;
        if (file.permissions() & others)
            throw korvo::Error(QCoreApplication::translate("Module",
                "O arquivo de configuração %1 pode ser lido por outros usuários e "
                "foi recusado, pois guarda senhas. Restrinja-o ao dono (chmod 600).")
                                   .arg(path));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            throw korvo::Error(QCoreApplication::translate("Module", "Não foi possível ler o arquivo de configuração %1: %2")
                                   .arg(path, file.errorString()));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString &raw : lines) {
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
                continue;
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq <= 0)
                continue;
            const QString name = line.left(eq).trimmed().toUpper();
            const QString value = line.mid(eq + 1).trimmed();
            if (name == QLatin1String("SERVER NAME"))
                settings.serverName = value;
            else if (name == QLatin1String("USER NAME"))
                settings.userName = value;
            else if (name == QLatin1String("PASSWORD"))
                settings.password = value;
            else if (name == QLatin1String("ROLE PASSWORD"))
                settings.rolePassword = value;
            else if (name == QLatin1String("DRIVER NAME") && !value.isEmpty())
                settings.driverName = value;
            else if (name == QLatin1String("SUGGESTIONS"))
                settings.suggestions = !isOff(value);
        }
    }
    overrideFromEnvironment(settings.serverName, "KORVO_SERVER_NAME");
    overrideFromEnvironment(settings.userName, "KORVO_USER_NAME");
    overrideFromEnvironment(settings.password, "KORVO_PASSWORD");
    overrideFromEnvironment(settings.rolePassword, "KORVO_ROLE_PASSWORD");
    overrideFromEnvironment(settings.driverName, "KORVO_DRIVER_NAME");
    if (qEnvironmentVariableIsSet("KORVO_SUGGESTIONS"))
        settings.suggestions = !isOff(qEnvironmentVariable("KORVO_SUGGESTIONS"));
    if (settings.driverName.isEmpty())
        settings.driverName = defaultDriverName();
    return settings;
}

} // namespace rumenlink
