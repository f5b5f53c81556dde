#pragma once

class QSqlDriver;

namespace korvo {
class Application;
}

// The module's edges in C++ terms. The shared module's C exports and its
// load and unload hooks forward here; tests call these directly.
namespace rumenlink {

// At library load: the module's application object, the contracts, then the
// module-wide windows and data module in their order. When the host has no
// QApplication yet, the windows and data module wait for the first export
// call (widgets cannot exist before it), still in their order.
void libraryLoad();

// At library unload: whatever LibExit did not release, then the application
// object (and the QApplication it made, if it made one).
void libraryUnload();

// The exports.
void DBSync(QSqlDriver *handle);
void Ex_F_ParametrosRumenlink(bool modal);
void LibExit();

// State, for the demo host's checks and the tests.
korvo::Application *application();
bool objectsCreated();   // the module-wide objects exist
bool loaded();

} // namespace rumenlink
