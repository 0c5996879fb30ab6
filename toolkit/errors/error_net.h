#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>

namespace toolkit {

// An error message as the error box shows it: a full stop is appended when the
// last character sorts after the full stop, so "." " " and ")" get none.
QString ErrorBoxText(const QString& message);

// The box the net shows an error in, given the message as it was raised. The
// application object sets its own for as long as it lives; with none set, or an
// empty one, the message goes to the log.
void SetErrorBox(std::function<void(const QString& message)> box);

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
