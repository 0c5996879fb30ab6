#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace e2e {

// How a process ended, as waitpid() reports it.
struct ExitStatus {
    bool Exited = false;  // by exit() or a return from main, not by a signal
    int Code = 0;         // the exit status, when it exited
    int Signal = 0;       // the signal that ended it otherwise
    bool CoreDumped = false;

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
// test). It runs in a process group of its own and is killed with the test
// process should that die first, so no run leaves anything behind; the
// destructor stops whatever is still running.
class ChildProcess {
public:
    // Standard output and standard error go to the two files. `passedDescriptor`,
    // when given, is handed to the child as its descriptor 3.
    ChildProcess(const Command& command, const std::filesystem::path& outputFile,
                 const std::filesystem::path& errorFile, int passedDescriptor = -1);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running();

    // How the process ended, once it has; nothing if it still runs after `bound`.
    std::optional<ExitStatus> WaitForExit(std::chrono::milliseconds bound);

    // Asks the process group to terminate, and kills it if it outlasts `grace`.
    void Stop(std::chrono::milliseconds grace = std::chrono::seconds(3));

    std::string Output() const;
    std::string Errors() const;

private:
    pid_t pid_ = -1;
    std::filesystem::path outputFile_;
    std::filesystem::path errorFile_;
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
// outlasts `bound` is killed and reported as timed out.
ToolResult RunTool(const Command& command, std::chrono::milliseconds bound);

std::string ReadFile(const std::filesystem::path& file);

}  // namespace e2e
