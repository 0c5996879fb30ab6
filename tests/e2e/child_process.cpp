/*
 * Starts commands through QProcess, each in a process group of its own, and reports how they
 * ended. Start launches for both uses: ChildProcess holds a long-running process whose output goes
 * to two files, and RunTool waits for a short one and reads its output from QProcess. Signals to
 * stop go to the negative process id, which reaches the whole group.
 */
#include "child_process.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <csignal>
#include <sstream>
#include <stdexcept>

#include <sys/prctl.h>
#include <unistd.h>

namespace e2e {
namespace {

QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

// Starts `command` in a process group of its own that dies with the test process.
void Start(QProcess& process, const Command& command) {
    if (command.Arguments.empty()) throw std::invalid_argument("a command needs a program");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : command.Environment) {
        // A variable with an empty value is still set; just one without a value is removed.
        if (value) {
            environment.insert(ToQString(name), ToQString(*value));
        } else {
            environment.remove(ToQString(name));
        }
    }
    process.setProcessEnvironment(environment);
    QStringList arguments;
    for (auto word = command.Arguments.begin() + 1; word != command.Arguments.end(); ++word)
        arguments.append(ToQString(*word));
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        // Only async-signal-safe calls between fork and exec.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A test run started in the background has SIGINT and SIGQUIT ignored, and
        // what it starts would inherit that: it starts with the signals' own
        // actions, as from a desktop or a terminal.
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGQUIT, SIG_DFL);
        // The parent may have died before prctl took effect, and then no death signal would come.
        // A changed parent id shows this, so the child ends itself.
        if (::getppid() != parent) ::_exit(127);
    });
    process.start(ToQString(command.Arguments.front()), arguments);
    // Waits without a time limit; a program that cannot be executed is reported here as a failure
    // to start.
    if (!process.waitForStarted(-1)) {
        throw std::runtime_error(command.Arguments.front() +
                                 " cannot be run (is it installed? scripts/setup installs it): " +
                                 process.errorString().toStdString());
    }
}

ExitStatus StatusOf(const QProcess& process) {
    // On a crash QProcess gives the signal as the exit code.
    if (process.exitStatus() == QProcess::NormalExit) return {true, process.exitCode(), 0};
    return {false, 0, process.exitCode()};
}

int Milliseconds(std::chrono::milliseconds duration) {
    return static_cast<int>(duration.count());
}

}  // namespace

std::string ExitStatus::Describe() const {
    std::ostringstream text;
    if (Exited) {
        text << "exited with status " << Code;
    } else {
        text << "was killed by signal " << Signal;
    }
    return text.str();
}

std::string ToolResult::Describe() const {
    std::ostringstream text;
    text << (TimedOut ? "timed out" : Status.Describe());
    if (!Errors.empty()) text << "; standard error: " << Errors;
    return text.str();
}

std::string ReadFile(const QString& file) {
    QFile stream(file);
    // A file that cannot be opened reads the same as an empty one.
    if (!stream.open(QIODevice::ReadOnly)) return {};
    return stream.readAll().toStdString();
}

ChildProcess::ChildProcess(const Command& command, const QString& outputFile,
                           const QString& errorFile)
    : outputFile_(outputFile), errorFile_(errorFile) {
    process_.setStandardOutputFile(outputFile);
    process_.setStandardErrorFile(errorFile);
    Start(process_, command);
    // QProcess gives 0 once the process is over, so the id is kept from the start for signalling
    // the group.
    pid_ = process_.processId();
}

ChildProcess::~ChildProcess() {
    Stop();
}

bool ChildProcess::Running() {
    return !WaitForExit(std::chrono::milliseconds(0)).has_value();
}

std::optional<ExitStatus> ChildProcess::WaitForExit(std::chrono::milliseconds bound) {
    // waitForFinished returns false for a process that has already finished, so the state is
    // looked at first. With a bound of 0 this is a mere poll, which is how Running uses it.
    if (!status_ && (process_.state() == QProcess::NotRunning ||
                     process_.waitForFinished(Milliseconds(bound)))) {
        status_ = StatusOf(process_);
    }
    return status_;
}

void ChildProcess::Stop(std::chrono::milliseconds grace) {
    // Once an end is recorded no signal is sent, so the destructor can follow an explicit Stop.
    if (status_) return;
    ::kill(static_cast<pid_t>(-pid_), SIGTERM);
    if (WaitForExit(grace)) return;
    ::kill(static_cast<pid_t>(-pid_), SIGKILL);
    process_.kill();  // should the group be gone already
    WaitForExit(std::chrono::hours(1));
}

std::string ChildProcess::Output() const {
    return ReadFile(outputFile_);
}

std::string ChildProcess::Errors() const {
    return ReadFile(errorFile_);
}

ToolResult RunTool(const Command& command, std::chrono::milliseconds bound) {
    QProcess process;
    Start(process, command);
    ToolResult result;
    if (!process.waitForFinished(Milliseconds(bound))) {
        result.TimedOut = true;
        ::kill(static_cast<pid_t>(-process.processId()), SIGKILL);
        // The killed tool must be waited for before its status and remaining output are read.
        // Describe then reports the timeout and not the signal.
        process.waitForFinished(-1);
    }
    result.Status = StatusOf(process);
    result.Output = process.readAllStandardOutput().toStdString();
    result.Errors = process.readAllStandardError().toStdString();
    return result;
}

}  // namespace e2e
