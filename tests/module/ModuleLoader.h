#pragma once

// Loads the built module the way the host does, for the host-side tests.

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <dlfcn.h>

struct ModuleLoader
{
    using DBSyncFn = void (*)(int, void *, int);
    using ExFn = void (*)(int, unsigned char);
    using LibExitFn = void (*)();

    void *handle = nullptr;
    DBSyncFn DBSync = nullptr;
    ExFn Ex_F_ParametrosRumenlink = nullptr;
    LibExitFn LibExit = nullptr;
    QString file = QString::fromLocal8Bit(path());

    static const char *path() { return KORVO_MODULE_FILE; }

    // Empty when loaded with every export, else what went wrong. A copy of
    // the module under another file name is a second module, with its own
    // state: a second host session in the same process.
    QString load(const QString &copy = {})
    {
        file = copy.isEmpty() ? QString::fromLocal8Bit(path()) : copy;
        handle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return QString::fromLocal8Bit(dlerror());
        DBSync = reinterpret_cast<DBSyncFn>(dlsym(handle, "DBSync"));
        Ex_F_ParametrosRumenlink = reinterpret_cast<ExFn>(dlsym(handle, "Ex_F_ParametrosRumenlink"));
        LibExit = reinterpret_cast<LibExitFn>(dlsym(handle, "LibExit"));
        if (!DBSync || !Ex_F_ParametrosRumenlink || !LibExit)
            return QStringLiteral("an export is missing");
        return {};
    }

    // True when the library really left the process.
    bool unload()
    {
        if (handle)
            dlclose(handle);
        handle = nullptr;
        void *still = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_NOLOAD);
        if (still) {
            dlclose(still);
            return false;
        }
        return true;
    }
};
