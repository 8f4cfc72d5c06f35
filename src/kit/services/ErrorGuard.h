#pragma once

#include "Messages.h"

#include <utility>

namespace kit {

// Runs a handler the way the application's message loop would: an exception that escapes it is
// shown by the default error handler and goes no further. Returns whether the handler finished.
template<typename Handler>
bool guarded(Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const std::exception &e) {
        Messages::instance().showError(e);
    }
    return false;
}

} // namespace kit
