// The program as its Debian package installs it, unpacked into a scratch root
// (dpkg -x): started from the games folder there on a private X desktop, it shows
// its main window with the window class its desktop entry names, so docks match
// the two; Qt finds its icon at every size in the installed icon theme, as a
// menu does; and of the packages that hold Qt's platform plugins, it needs the one
// its package depends on and not the one it does not.

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <cctype>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/child_process.h"
#include "tests/e2e/desktop.h"
#include "tests/e2e/program_test.h"
#include "tests/e2e/weston_session.h"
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

// The installed program run as though a package were not installed (each file of
// it reads as empty, in a mount namespace of the program's own), on the platform
// whose plugin the package might hold: qt6-qpa-plugins holds none that the
// program loads, Qt's X11 plugin being libqt6gui6's; without qt6-wayland the
// program cannot show on a Wayland desktop. The first row shows that the same
// desktop takes the program when nothing is missing.
enum class Platform { X11, Wayland };
struct MissingPackage {
    const char* package;  // empty: nothing missing
    Platform platform;
    bool shows;
};
constexpr MissingPackage kMissingPackages[] = {
    {"", Platform::Wayland, true},
    {"qt6-qpa-plugins", Platform::X11, true},
    {"qt6-wayland", Platform::Wayland, false},
};

void PrintTo(const MissingPackage& row, std::ostream* out) {
    *out << (*row.package != '\0' ? row.package : "nothing") << " missing, on "
         << (row.platform == Platform::X11 ? "X11" : "Wayland");
}

class WithoutPackage : public InstalledPackage,
                       public ::testing::WithParamInterface<MissingPackage> {
protected:
    void SetUp() override {
        InstalledPackage::SetUp();
        if (!RunTool({{"unshare", "--mount", "true"}, {}}, seconds(30)).Succeeded()) {
            GTEST_SKIP() << "no mount namespace can be made here to hide a package in";
        }
    }

    // The command with the package's files hidden from it.
    static Command Hiding(const char* package, Command command) {
        if (*package != '\0') {
            command.Arguments.insert(command.Arguments.begin(), {WITHOUT_PACKAGE, package});
        }
        return command;
    }
};

TEST_P(WithoutPackage, TheProgramShowsOnlyWhereItsPlatformPluginIsInstalled) {
    const MissingPackage row = GetParam();
    const std::string program = Installed(QStringLiteral("usr/games/aquarium")).toStdString();
    if (row.platform == Platform::X11) {
        XSession session;
        const Desktop desktop(session.Display());
        ChildProcess running(Hiding(row.package, session.ProgramCommand({program})),
                             session.File(QStringLiteral("aquarium.out")),
                             session.File(QStringLiteral("aquarium.err")));
        desktop.WaitForPaint(desktop.WaitForWindow(kMainWindowTitle));
        EXPECT_TRUE(running.Running()) << running.Errors();
        return;
    }
    WestonSession weston;
    ChildProcess running(Hiding(row.package, weston.ProgramCommand({program})),
                         weston.File(QStringLiteral("aquarium.out")),
                         weston.File(QStringLiteral("aquarium.err")));
    if (row.shows) {
        EXPECT_TRUE(weston.WaitForRequest(".set_title(\"Zembrula!!!\")", seconds(60)))
            << running.Errors() << weston.Logs();
        return;
    }
    const std::optional<ExitStatus> status = running.WaitForExit(seconds(60));
    ASSERT_TRUE(status) << "the program still runs without " << row.package;
    EXPECT_TRUE(status->Exited && status->Code == 1) << status->Describe() << running.Errors();
    EXPECT_FALSE(weston.WaitForRequest(".set_title(", seconds(0))) << weston.Logs();
}

INSTANTIATE_TEST_SUITE_P(Packages, WithoutPackage, ::testing::ValuesIn(kMissingPackages),
                         [](const ::testing::TestParamInfo<MissingPackage>& info) {
                             std::string name =
                                 *info.param.package != '\0' ? info.param.package : "Nothing";
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name +
                                    (info.param.platform == Platform::X11 ? "OnX11" : "OnWayland");
                         });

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
