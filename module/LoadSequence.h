#pragma once

#include <QList>
#include <QString>

namespace korvo {
class Application;
}

namespace rumenlink {

// One module-wide object made at load: its reference name, how it is
// created (owned by the application object, hidden) and how it is destroyed
// (reference cleared first, then the object). LibExit destroys the objects
// it releases; the others go at unload, with the application object.
struct ModuleObject
{
    const char *name;
    void (*create)(korvo::Application &app);
    void (*destroy)();
    bool (*exists)();
    bool releasedByLibExit;
};

// In creation order; LibExit releases in the same order.
const QList<ModuleObject> &moduleObjects();

} // namespace rumenlink
