#pragma once

#include <exception>
#include <utility>

namespace toolkit {

// Shows the error box for an exception that escaped a handler of the program.
void ShowUnhandledException(const std::exception* error);

// Runs a handler of the program behind the error net: an exception that escapes
// it is shown in the error box and the program carries on. Handlers are run this
// way instead of letting the exception unwind into Qt, whose event delivery is
// not built to be unwound through and would leak the event it was delivering.
template <typename Handler>
void RunHandler(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        ShowUnhandledException(&error);
    } catch (...) {
        ShowUnhandledException(nullptr);
    }
}

}  // namespace toolkit
