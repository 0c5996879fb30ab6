#include "program_test.h"

#include <iostream>
#include <stdexcept>

#include "wait_until.h"

namespace e2e {

void ProgramTest::SetUp() {
    session_ = std::make_unique<XSession>();
    desktop_ = std::make_unique<Desktop>(session_->Display());
    program_ = std::make_unique<ChildProcess>(session_->ProgramCommand({AQUARIUM_PROGRAM}),
                                              session_->File("aquarium.out"),
                                              session_->File("aquarium.err"));
    mainWindow_ = WaitForWindow(kMainWindowTitle);
    desktop_->WaitForPaint(mainWindow_);
}

WindowId ProgramTest::WaitForWindow(const std::string& title) {
    std::optional<WindowId> window;
    bool ended = false;
    WaitUntil(
        [&] {
            window = desktop_->FindWindow(title);
            ended = !window && !program_->Running();
            return window || ended;
        },
        Desktop::kWindowBound);
    if (ended) {
        throw std::runtime_error("the program " + program_->WaitForExit({})->Describe() +
                                 " before showing \"" + title + "\"");
    }
    if (!window) throw std::runtime_error("no window \"" + title + "\" was shown");
    return *window;
}

void ProgramTest::TearDown() {
    if (program_ != nullptr) {
        program_->Stop();
        if (HasFailure()) {
            std::cerr << "The program " << program_->WaitForExit({})->Describe()
                      << "; standard error:\n"
                      << program_->Errors() << '\n';
        }
    }
    if (session_ != nullptr && HasFailure()) std::cerr << session_->Logs() << '\n';
    program_.reset();
    desktop_.reset();
    session_.reset();
}

}  // namespace e2e
