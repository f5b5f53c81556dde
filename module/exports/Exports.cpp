// The shared module's C interface: the three exports the host calls, and the
// load and unload hooks. Nothing else is visible outside the module.

#include "module/Library.h"

#include <QSqlDriver>

#define KORVO_EXPORT extern "C" __attribute__((visibility("default")))

// 1st and 3rd arguments are ignored; handle is the host's QSqlDriver.
KORVO_EXPORT void DBSync(int, void *handle, int)
{
    rumenlink::DBSync(static_cast<QSqlDriver *>(handle));
}

// modal: 0 modeless, anything else modal.
KORVO_EXPORT void Ex_F_ParametrosRumenlink(int, unsigned char modal)
{
    rumenlink::Ex_F_ParametrosRumenlink(modal != 0);
}

KORVO_EXPORT void LibExit()
{
    rumenlink::LibExit();
}

__attribute__((constructor)) static void onLibraryLoad()
{
    rumenlink::libraryLoad();
}

__attribute__((destructor)) static void onLibraryUnload()
{
    rumenlink::libraryUnload();
}
