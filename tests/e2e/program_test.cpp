/*
 * Starts a program on an X session of its own for each test, finds its windows by title and clicks
 * it into a state. SetUp makes the session first, since the desktop and the program both need it,
 * and TearDown releases the three in reverse. Waits for a window also watch the process, so a
 * program that ends early is reported at once instead of using up the time limit.
 */
#include "program_test.h"

#include <QImage>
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
std::vector<std::string> ProgramCommandLine(const std::vector<std::string>& arguments) {
    std::vector<std::string> words;
    const QString wrapper = QString::fromLocal8Bit(qgetenv("AQUARIUM_E2E_WRAPPER"));
    // An unset variable gives an empty string, which splits into no words, so the program itself
    // then comes first.
    for (const QString& word : QProcess::splitCommand(wrapper)) words.push_back(word.toStdString());
    words.emplace_back(AQUARIUM_PROGRAM);
    words.insert(words.end(), arguments.begin(), arguments.end());
    return words;
}

}  // namespace

void ProgramTest::SetUp() {
    session_ = std::make_unique<XSession>(launch_.Desktop);
    desktop_ = std::make_unique<Desktop>(session_->Display());
    Command command = session_->ProgramCommand(ProgramCommandLine(ProgramArguments()));
    // Set last, so a test's own value replaces one XSession gave under the same name.
    for (const auto& [name, value] : launch_.Environment) command.Environment[name] = value;
    program_ = std::make_unique<ChildProcess>(std::move(command),
                                              session_->File(QStringLiteral("aquarium.out")),
                                              session_->File(QStringLiteral("aquarium.err")));
    if (!launch_.MainWindowOnScreen) return;
    mainWindow_ = WaitForWindow(kMainWindowTitle);
    desktop_->WaitForPaint(mainWindow_);
}

WindowId ProgramTest::WaitForWindow(const std::string& title) {
    std::optional<WindowId> window;
    bool ended = false;
    WaitUntil(
        [&] {
            window = desktop_->FindWindow(title);
            // The window is looked for first: one that is found counts as shown even if the
            // program has ended since.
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

void ProgramTest::Reach(ProgramState state) {
    switch (state) {
        case ProgramState::Stopped:
            break;
        case ProgramState::Swimming: {
            // The fish's rows of the water change once a tick has moved it.
            const auto fishRows = [&] {
                return desktop_->ClientShot(mainWindow_).copy(0, 184, 569, 57);
            };
            // Taken before the click, so that the first movement already differs from it; rows 184
            // to 240 are compared.
            const QImage still = fishRows();
            desktop_->ClickClient(mainWindow_, kStartButton);
            ASSERT_TRUE(WaitUntil([&] { return fishRows() != still; }, std::chrono::seconds(30)))
                << "the fish did not swim after Start";
            break;
        }
        case ProgramState::Param1Open:
            desktop_->ClickClient(mainWindow_, kSetParam1Button);
            desktop_->WaitForPaint(WaitForWindow("Param1"));
            break;
        case ProgramState::Param2Open:
            desktop_->ClickClient(mainWindow_, kSetParam2Button);
            desktop_->WaitForPaint(WaitForWindow("Param2"));
            break;
    }
}

void ProgramTest::TearDown() {
    // SetUp may have thrown part way, and GoogleTest calls TearDown even then, so either pointer
    // can be null.
    if (program_ != nullptr) {
        program_->Stop();
        if (HasFailure()) {
            std::cerr << "The program " << program_->WaitForExit({})->Describe()
                      << "; standard error:\n"
                      << program_->Errors() << '\n';
        }
    }
    if (session_ != nullptr && HasFailure()) std::cerr << session_->Logs() << '\n';
    // The program goes before the session whose display and output files it uses.
    program_.reset();
    desktop_.reset();
    session_.reset();
}

}  // namespace e2e
