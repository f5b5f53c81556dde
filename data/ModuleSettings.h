#pragma once

#include <QString>

namespace rumenlink {

// The module's own settings: the site's connection parameters for the
// module's own login, the Qt SQL driver of that login and the password of
// role KORVO_USER.
//
// Read from a file of "NAME=value" lines (keys SERVER NAME, USER NAME,
// PASSWORD, ROLE PASSWORD, DRIVER NAME, SUGGESTIONS): the file named by the environment
// variable KORVO_MODULE_SETTINGS, else "rumenlink.conf" beside the module.
// Environment variables KORVO_SERVER_NAME, KORVO_USER_NAME, KORVO_PASSWORD,
// KORVO_ROLE_PASSWORD, KORVO_DRIVER_NAME and KORVO_SUGGESTIONS override the file. A missing file
// is no error. A file that group or others may read is refused: it holds
// passwords.
struct ModuleSettings
{
    QString serverName;
    QString userName;
    QString password;
    QString rolePassword;
    QString driverName = defaultDriverName();
    // Suggested links in the parameters window: SUGGESTIONS=false (or 0,
    // no, off) turns them off.
    bool suggestions = true;

    // The host database driver of these machines.
    static QString defaultDriverName() { return QStringLiteral("KORVOHOSTDB"); }

    // The file load() reads.
    static QString settingsFile();
    // Throws korvo::Error when the file is readable by others or unreadable.
    static ModuleSettings load();
    static ModuleSettings loadFile(const QString &path);   // then the environment
};

} // namespace rumenlink
