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

namespace detail {
// Where a failing guarded handler leaves its exception while a call runs under
// raiseFromHandlers on this thread; null: the exception hook takes it.
inline thread_local std::exception_ptr *handlerFailure = nullptr;
} // namespace detail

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
        if (std::exception_ptr *kept = detail::handlerFailure) {
            if (!*kept)
                *kept = std::current_exception();
        } else {
            handleException(std::current_exception());
        }
        return false;
    }
}

// Runs call so that the guarded handlers it sets off (a query's after-signals)
// fail into it: the first such failure is thrown from here once call is done,
// in place of going to the exception hook, so the code that posts a row can
// report the save its handler made as its own. A failure of call itself comes
// after a handler's.
template<typename Call>
void raiseFromHandlers(Call &&call)
{
    std::exception_ptr failure;
    std::exception_ptr *const outer = std::exchange(detail::handlerFailure, &failure);
    try {
        std::forward<Call>(call)();
    } catch (...) {
        detail::handlerFailure = outer;
        if (!failure)
            throw;
        std::rethrow_exception(failure);
    }
    detail::handlerFailure = outer;
    if (failure)
        std::rethrow_exception(failure);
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
