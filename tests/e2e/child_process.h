#pragma once

#include <QProcess>
#include <QString>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// How a process ended.
struct ExitStatus {
    bool Exited = false;  // by exit() or a return from main, not by a signal
    int Code = 0;         // the exit status, when it exited
    int Signal = 0;       // the signal that ended it otherwise

    std::string Describe() const;
};

// Variables to set (with a value) or to remove (without one) on top of the
// environment of the test itself.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

struct Command {
    std::vector<std::string> Arguments;  // the program first, looked up in PATH
    EnvironmentChanges Environment;
};

// A long-running process (an X server, a window manager, the program under
// test) on QProcess. It runs in a process group of its own, so that stopping it
// also stops what it started, and is killed with the test process should that
// die first, so no run leaves anything behind; the destructor stops whatever is
// still running. Throws when the command cannot be started.
class ChildProcess {
public:
    // Standard output and standard error go to the two files.
    ChildProcess(const Command& command, const QString& outputFile, const QString& errorFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    qint64 Pid() const { return pid_; }
    bool Running();

    // How the process ended, once it has; nothing if it still runs after `bound`.
    std::optional<ExitStatus> WaitForExit(std::chrono::milliseconds bound);

    // Asks the process group to terminate, and kills it if it outlasts `grace`.
    void Stop(std::chrono::milliseconds grace = std::chrono::seconds(3));

    std::string Output() const;
    std::string Errors() const;

private:
    QProcess process_;
    qint64 pid_ = 0;
    QString outputFile_;
    QString errorFile_;
    std::optional<ExitStatus> status_;
};

struct ToolResult {
    ExitStatus Status;
    bool TimedOut = false;
    std::string Output;
    std::string Errors;

    bool Succeeded() const { return !TimedOut && Status.Exited && Status.Code == 0; }
    std::string Describe() const;
};

// Runs a short-lived tool to its end and collects what it prints; one that
// outlasts `bound` is killed and reported as timed out. Throws when the tool
// cannot be started.
ToolResult RunTool(const Command& command, std::chrono::milliseconds bound);

std::string ReadFile(const QString& file);

}  // namespace e2e
