#pragma once

#include "platform/base/Errors.h"

#include <QObject>

#include <exception>
#include <type_traits>
#include <utility>

namespace korvo {

// Hands an exception that escaped an event handler to the application
// object's exception hook (the error window once DBSync has installed it, a
// plain error box before). Implemented by the application object.
void handleException(std::exception_ptr error);

// Runs an event handler so that no exception crosses Qt's event loop: a silent
// abort ends it quietly, anything else goes to the exception hook.
// Returns true when the handler ran to its end.
template<typename Handler>
bool guarded(Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const SilentAbort &) {
        return false;
    } catch (...) {
        handleException(std::current_exception());
        return false;
    }
}

// Connects a signal to an event handler that runs under the guard. The
// handler takes the signal's arguments, or none.
template<typename Sender, typename Signal, typename Handler>
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal, const QObject *receiver,
                                       Handler handler)
{
    return QObject::connect(sender, signal, receiver, [handler = std::move(handler)](auto &&...args) {
        guarded([&] {
            if constexpr (std::is_invocable_v<const Handler &, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        });
    });
}

} // namespace korvo
