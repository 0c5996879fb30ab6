#include "child_process.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kReapPoll{10};

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

std::vector<std::string> MergedEnvironment(const EnvironmentChanges& changes) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            variables[name] = *value;
        } else {
            variables.erase(name);
        }
    }
    std::vector<std::string> merged;
    for (const auto& [name, value] : variables) merged.push_back(name + "=" + value);
    return merged;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts `command` with the descriptors in `redirections` (target, source) in
// place; applied in order, so standard output and error come before 3.
pid_t Spawn(const Command& command, const std::vector<std::pair<int, int>>& redirections) {
    if (command.Arguments.empty()) throw std::invalid_argument("a command needs a program");
    std::vector<std::string> arguments = command.Arguments;
    std::vector<std::string> environment = MergedEnvironment(command.Environment);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);

    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) ThrowErrno("fork");
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        for (const auto& [target, source] : redirections) {
            if (target == source) {
                ::fcntl(target, F_SETFD, 0);
            } else if (::dup2(source, target) < 0) {
                ::_exit(127);
            }
        }
        ::execvpe(argv[0], argv.data(), envp.data());
        constexpr char kCannotRun[] =
            ": cannot be run (is it installed? scripts/setup installs it)\n";
        ::write(STDERR_FILENO, argv[0], std::strlen(argv[0]));
        ::write(STDERR_FILENO, kCannotRun, sizeof kCannotRun - 1);
        ::_exit(127);
    }
    // Also from this side, so the group exists before anyone signals it.
    ::setpgid(pid, pid);
    return pid;
}

ExitStatus Decode(int status) {
    ExitStatus decoded;
    if (WIFEXITED(status)) {
        decoded.Exited = true;
        decoded.Code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        decoded.Signal = WTERMSIG(status);
        decoded.CoreDumped = WCOREDUMP(status);
    }
    return decoded;
}

int OpenForWriting(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) ThrowErrno("open " + file.string());
    return fd;
}

}  // namespace

std::string ExitStatus::Describe() const {
    std::ostringstream text;
    if (Exited) {
        text << "exited with status " << Code;
    } else {
        text << "was killed by signal " << Signal << (CoreDumped ? " (core dumped)" : "");
    }
    return text.str();
}

std::string ToolResult::Describe() const {
    std::ostringstream text;
    text << (TimedOut ? "timed out" : Status.Describe());
    if (!Errors.empty()) text << "; standard error: " << Errors;
    return text.str();
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

ChildProcess::ChildProcess(const Command& command, const std::filesystem::path& outputFile,
                           const std::filesystem::path& errorFile, int passedDescriptor)
    : outputFile_(outputFile), errorFile_(errorFile) {
    const Descriptor output(OpenForWriting(outputFile));
    const Descriptor errors(OpenForWriting(errorFile));
    std::vector<std::pair<int, int>> redirections = {{STDOUT_FILENO, output.Get()},
                                                     {STDERR_FILENO, errors.Get()}};
    if (passedDescriptor >= 0) redirections.emplace_back(3, passedDescriptor);
    pid_ = Spawn(command, redirections);
}

ChildProcess::~ChildProcess() {
    Stop();
}

bool ChildProcess::Running() {
    return !WaitForExit(std::chrono::milliseconds(0)).has_value();
}

std::optional<ExitStatus> ChildProcess::WaitForExit(std::chrono::milliseconds bound) {
    const auto deadline = Clock::now() + bound;
    while (!status_) {
        int status = 0;
        const pid_t reaped = ::waitpid(pid_, &status, WNOHANG);
        if (reaped == pid_) {
            status_ = Decode(status);
        } else if (reaped < 0 && errno != EINTR) {
            ThrowErrno("waitpid");
        } else if (Clock::now() >= deadline) {
            return std::nullopt;
        } else {
            std::this_thread::sleep_for(kReapPoll);
        }
    }
    return status_;
}

void ChildProcess::Stop(std::chrono::milliseconds grace) {
    if (status_) return;
    ::kill(-pid_, SIGTERM);
    if (WaitForExit(grace)) return;
    ::kill(-pid_, SIGKILL);
    WaitForExit(std::chrono::hours(1));
}

std::string ChildProcess::Output() const {
    return ReadFile(outputFile_);
}

std::string ChildProcess::Errors() const {
    return ReadFile(errorFile_);
}

ToolResult RunTool(const Command& command, std::chrono::milliseconds bound) {
    const auto deadline = Clock::now() + bound;
    std::array<int, 2> outputPipe{};
    std::array<int, 2> errorPipe{};
    if (::pipe2(outputPipe.data(), O_CLOEXEC) < 0) ThrowErrno("pipe2");
    Descriptor outputRead(outputPipe[0]);
    Descriptor outputWrite(outputPipe[1]);
    if (::pipe2(errorPipe.data(), O_CLOEXEC) < 0) ThrowErrno("pipe2");
    Descriptor errorRead(errorPipe[0]);
    Descriptor errorWrite(errorPipe[1]);

    const pid_t pid =
        Spawn(command, {{STDOUT_FILENO, outputWrite.Get()}, {STDERR_FILENO, errorWrite.Get()}});
    outputWrite.Close();
    errorWrite.Close();

    ToolResult result;
    std::array<pollfd, 2> streams = {pollfd{outputRead.Get(), POLLIN, 0},
                                     pollfd{errorRead.Get(), POLLIN, 0}};
    std::array<std::string*, 2> sinks = {&result.Output, &result.Errors};
    int open = 2;
    while (open > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            result.TimedOut = true;
            break;
        }
        const int ready = ::poll(streams.data(), streams.size(), static_cast<int>(left.count()));
        if (ready < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("poll");
        }
        for (std::size_t i = 0; i < streams.size(); ++i) {
            if (streams[i].fd < 0 || streams[i].revents == 0) continue;
            std::array<char, 65536> buffer{};
            const ssize_t got = ::read(streams[i].fd, buffer.data(), buffer.size());
            if (got > 0) {
                sinks[i]->append(buffer.data(), static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                streams[i].fd = -1;
                --open;
            }
        }
    }

    int status = 0;
    for (;;) {
        const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
        if (reaped == pid) break;
        if (reaped < 0 && errno != EINTR) ThrowErrno("waitpid");
        if (result.TimedOut || Clock::now() >= deadline) {
            result.TimedOut = true;
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(kReapPoll);
    }
    result.Status = Decode(status);
    return result;
}

}  // namespace e2e
