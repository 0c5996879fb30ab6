// Without a session bus, as under ssh -X or a bare window manager, the program
// starts none (libdbus would run dbus-launch, which leaves a bus daemon running
// until the X server ends) and writes nothing in the user's home folder.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <sys/types.h>

#include "program_test.h"

namespace e2e {
namespace {

// An empty home folder of the test's own, made before the program starts.
class ScratchHome {
protected:
    QTemporaryDir home_{QDir::tempPath() + QStringLiteral("/aquarium-e2e-home.XXXXXX")};
};

// The processes whose environment holds exactly `variable`: what was started with
// the environment a program was given.
std::map<pid_t, std::string> ProcessesWith(const QByteArray& variable) {
    std::map<pid_t, std::string> found;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const pid_t pid = name.toInt();
        if (pid <= 0) continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environment.open(QIODevice::ReadOnly)) continue;
        if (!environment.readAll().split('\0').contains(variable)) continue;
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (command.open(QIODevice::ReadOnly))
            found[pid] = command.readAll().replace('\0', ' ').toStdString();
    }
    return found;
}

std::string Contents(const QString& folder) {
    std::string files;
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) files += entries.next().toStdString() + '\n';
    return files;
}

class WithoutASessionBus : private ScratchHome, public ProgramTest {
protected:
    WithoutASessionBus()
        : ProgramTest(Launch{.Desktop = {},
                             .Environment = {{"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                                             {"HOME", home_.path().toStdString()}}}) {}

    const QTemporaryDir& Home() const { return home_; }
};

TEST_F(WithoutASessionBus, TheProgramStartsNoneAndLeavesNothingBehind) {
    ASSERT_TRUE(Home().isValid());
    // Shown, with Param1 open: Qt has made what D-Bus connections it makes.
    ASSERT_NO_FATAL_FAILURE(Reach(ProgramState::Param1Open));
    Program().Stop();
    ASSERT_TRUE(Program().WaitForExit(std::chrono::seconds(30)));
    // With the X server still up, as a daemon started for it would be.
    const auto left = ProcessesWith("HOME=" + QFile::encodeName(Home().path()));
    for (const auto& [pid, command] : left) {
        ADD_FAILURE() << "left running: " << pid << ' ' << command;
        ::kill(pid, SIGKILL);
    }
    EXPECT_EQ(Contents(Home().path()), "");
}

}  // namespace
}  // namespace e2e
