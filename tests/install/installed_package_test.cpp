// The program as its Debian package installs it, unpacked into a scratch root
// (dpkg -x): started from the games folder there on a private X desktop, it shows
// its main window with the window class its desktop entry names, so docks match
// the two; and Qt finds its icon at every size in the installed icon theme, as a
// menu does.

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/child_process.h"
#include "tests/e2e/desktop.h"
#include "tests/e2e/program_test.h"
#include "tests/e2e/x_session.h"

namespace e2e {
namespace {

using std::chrono::seconds;
const QString kId = QStringLiteral(AQUARIUM_APP_ID);

class InstalledPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/aquarium-root.XXXXXX"));
        unpacked_ = RunTool({{"dpkg-deb", "-x", AQUARIUM_PACKAGE, root_->path().toStdString()}, {}},
                            seconds(60));
    }
    static void TearDownTestSuite() {
        delete root_;
        root_ = nullptr;
    }

    void SetUp() override { ASSERT_TRUE(unpacked_.Succeeded()) << unpacked_.Describe(); }

    static QString Installed(const QString& path) { return root_->filePath(path); }

private:
    static inline QTemporaryDir* root_ = nullptr;
    static inline ToolResult unpacked_;
};

TEST_F(InstalledPackage, TheProgramShowsItsMainWindowWithTheClassItsEntryNames) {
    XSession session;
    const Desktop desktop(session.Display());
    ChildProcess program(
        session.ProgramCommand({Installed(QStringLiteral("usr/games/aquarium")).toStdString()}),
        session.File(QStringLiteral("aquarium.out")), session.File(QStringLiteral("aquarium.err")));
    const WindowId window = desktop.WaitForWindow(kMainWindowTitle);
    desktop.WaitForPaint(window);

    const QSettings entry(Installed(QStringLiteral("usr/share/applications/%1.desktop").arg(kId)),
                          QSettings::IniFormat);
    const std::string wmClass =
        entry.value(QStringLiteral("Desktop Entry/StartupWMClass")).toString().toStdString();
    ASSERT_FALSE(wmClass.empty()) << "the desktop entry names no window class";
    const ToolResult classes = RunTool(
        {{"xprop", "-display", session.Display(), "-id", std::to_string(window), "WM_CLASS"}, {}},
        seconds(30));
    ASSERT_TRUE(classes.Succeeded()) << classes.Describe();
    EXPECT_NE(classes.Output.find("\"" + wmClass + "\""), std::string::npos) << classes.Output;
    EXPECT_TRUE(program.Running()) << program.Errors();
}

TEST_F(InstalledPackage, TheIconThemeHasTheIconAtEverySize) {
    // The installed files, under the index of the hicolor theme the system has.
    QIcon::setThemeSearchPaths(
        {Installed(QStringLiteral("usr/share/icons")), QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("hicolor"));
    const QIcon icon = QIcon::fromTheme(kId);
    ASSERT_FALSE(icon.isNull()) << "no icon " << kId.toStdString() << " in the theme";
    // Each picture is found in the theme's folder for its size (the SVG, in the
    // scalable folder, adds that folder's nominal size).
    std::set<int> sizes;
    for (const QSize& size : icon.availableSizes()) sizes.insert(size.width());
    EXPECT_EQ(sizes, (std::set<int>{16, 22, 24, 32, 48, 64, 128, 256}));
    const QImage installed(
        Installed(QStringLiteral("usr/share/icons/hicolor/256x256/apps/%1.png").arg(kId)));
    EXPECT_EQ(icon.pixmap(256, 256).toImage().convertToFormat(QImage::Format_ARGB32),
              installed.convertToFormat(QImage::Format_ARGB32));
}

}  // namespace
}  // namespace e2e

// Qt's icons need a GUI application; no display is needed, only the programs
// started on the private desktop have one.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
