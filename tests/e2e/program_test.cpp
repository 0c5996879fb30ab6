#include "program_test.h"

#include <QProcess>
#include <QString>
#include <iostream>
#include <stdexcept>

#include "wait_until.h"

namespace e2e {

namespace {

// The program's command line, behind the wrapper named in AQUARIUM_E2E_WRAPPER
// (split into words as a shell would) when there is one: the memory check runs
// the same scenarios under valgrind this way.
std::vector<std::string> ProgramCommandLine() {
    std::vector<std::string> words;
    const QString wrapper = QString::fromLocal8Bit(qgetenv("AQUARIUM_E2E_WRAPPER"));
    for (const QString& word : QProcess::splitCommand(wrapper)) words.push_back(word.toStdString());
    words.emplace_back(AQUARIUM_PROGRAM);
    return words;
}

}  // namespace

void ProgramTest::SetUp() {
    session_ = std::make_unique<XSession>(manager_);
    desktop_ = std::make_unique<Desktop>(session_->Display());
    program_ = std::make_unique<ChildProcess>(session_->ProgramCommand(ProgramCommandLine()),
                                              session_->File(QStringLiteral("aquarium.out")),
                                              session_->File(QStringLiteral("aquarium.err")));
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
