// scripts/run-on-desktop, where scripts/run ends: on a Wayland session with no X
// display it runs the program there, and with no display at all it runs it on a
// virtual X server and saves a screenshot of the main window.

#include <QDir>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"
#include "desktop.h"
#include "program_test.h"
#include "tests/support/screen_colours.h"
#include "weston_session.h"
#include "x_session.h"

namespace e2e {
namespace {

using std::chrono::seconds;

TEST(RunOnDesktop, OnAWaylandSessionWithoutAnXDisplayItRunsTheProgramThere) {
    WestonSession weston;
    ChildProcess run(weston.ProgramCommand({RUN_ON_DESKTOP, AQUARIUM_PROGRAM}),
                     weston.File(QStringLiteral("run.out")),
                     weston.File(QStringLiteral("run.err")));
    EXPECT_TRUE(weston.WaitForRequest(".set_title(\"Zembrula!!!\")", Desktop::kWindowBound))
        << run.Errors();
    EXPECT_TRUE(run.Running()) << run.Errors();
}

TEST(RunOnDesktop, WithNoDisplayItSavesAScreenshotOfTheMainWindow) {
    const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/aquarium-run.XXXXXX"));
    const QString runtime = PrivateSubfolder(folder, QStringLiteral("runtime"));
    const QString shot = folder.filePath(QStringLiteral("aquarium.png"));
    const ToolResult run = RunTool({{RUN_ON_DESKTOP, AQUARIUM_PROGRAM, shot.toStdString()},
                                    {{"DISPLAY", std::nullopt},
                                     {"WAYLAND_DISPLAY", std::nullopt},
                                     {"QT_QPA_PLATFORM", std::nullopt},
                                     {"XDG_RUNTIME_DIR", runtime.toStdString()}}},
                                   seconds(180));
    ASSERT_TRUE(run.Succeeded()) << run.Describe();

    // The main window in its frame, around a client area of 656 by 446 that is
    // mostly navy water.
    const QImage picture(shot);
    ASSERT_FALSE(picture.isNull()) << "no screenshot at " << shot.toStdString();
    EXPECT_GE(picture.width(), 656);
    EXPECT_GE(picture.height(), 446);
    int water = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) water += picture.pixel(x, y) == screen::kNavy;
    }
    EXPECT_GT(water, 569 * 441 / 2) << "the screenshot shows little water";
}

}  // namespace
}  // namespace e2e
