#include "hostdb/DirectoryState.h"

#include "hostdb/Session.h"

#include <QHash>
#include <QMutexLocker>

namespace hostdb {

std::shared_ptr<DirectoryState> directoryState(const QString &directory)
{
    static QMutex mutex;
    static QHash<QString, std::weak_ptr<DirectoryState>> states;
    QMutexLocker lock(&mutex);
    std::shared_ptr<DirectoryState> state = states.value(directory).lock();
    if (!state) {
        state = std::make_shared<DirectoryState>();
        states.insert(directory, state);
    }
    return state;
}

void Session::observe(const QString &text, const QVariantMap &binds)
{
    if (muted)
        return;
    QMutexLocker lock(&m_shared->mutex);
    if (m_shared->observing)
        m_shared->statements.append({text, binds});
}

} // namespace hostdb
