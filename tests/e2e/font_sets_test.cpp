#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "child_process.h"
#include "program_test.h"
#include "wait_until.h"
#include "x_session.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// The font files of Debian packages: every font of a package, or those whose file
// name contains `Part`.
struct PackageFonts {
    const char* Package;
    const char* Part = "";
};

// A desktop whose font configuration holds nothing but these packages' fonts, and
// the font every caption is then expected in: the family, and the pixel sizes that
// the layouts' heights of 11 and 13 pixels are drawn at.
struct FontSet {
    const char* Name;
    std::vector<PackageFonts> Fonts;
    const char* Family;
    int Size11;
    int Size13;
};

void PrintTo(const FontSet& set, std::ostream* out) {
    *out << set.Name;
}

std::vector<QString> FontFiles(const PackageFonts& fonts) {
    QFile list(QStringLiteral("/var/lib/dpkg/info/%1.list").arg(QLatin1String(fonts.Package)));
    if (!list.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << fonts.Package << " is not installed (scripts/setup test installs it)";
        return {};
    }
    std::vector<QString> files;
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QString path = QString::fromUtf8(line);
        const QString name = QFileInfo(path).fileName();
        const bool font =
            name.endsWith(QLatin1String(".ttf")) || name.endsWith(QLatin1String(".otf"));
        if (font && name.contains(QLatin1String(fonts.Part)) && QFileInfo(path).isFile())
            files.push_back(path);
    }
    EXPECT_FALSE(files.empty()) << fonts.Package << " holds no font named *" << fonts.Part << "*";
    return files;
}

// A font configuration of its own in `folder`, whose one font folder holds links to
// these fonts, and nothing else: none of the system's folders, rules or aliases.
QString WriteFontConfiguration(const QTemporaryDir& folder,
                               const std::vector<PackageFonts>& fonts) {
    const QString fontFolder = folder.filePath(QStringLiteral("fonts"));
    QDir().mkpath(fontFolder);
    for (const PackageFonts& package : fonts) {
        for (const QString& file : FontFiles(package))
            QFile::link(file, fontFolder + QLatin1Char('/') + QFileInfo(file).fileName());
    }
    const QString configuration = folder.filePath(QStringLiteral("fonts.conf"));
    QFile out(configuration);
    if (!out.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write " << configuration.toStdString();
    out.write(QStringLiteral("<?xml version=\"1.0\"?>\n"
                             "<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                             "<fontconfig>\n"
                             "  <dir>%1</dir>\n"
                             "  <cachedir>%2</cachedir>\n"
                             "</fontconfig>\n")
                  .arg(fontFolder, folder.filePath(QStringLiteral("cache")))
                  .toUtf8());
    return configuration;
}

// A caption of one control: the window it is in, the part of the window (client
// coordinates) that its ink must lie in, and the layout's height of its font.
struct Caption {
    const char* Window;
    const char* Text;
    Box Inside;
    int Designed = 11;
};

// Inside a push button's or a toggle button's face, which begins two pixels in.
Box Face(int left, int top, int width, int height) {
    return {left + 2, top + 2, width - 4, height - 4};
}
// A choice group's caption and rows: right of its frame's left side and left of its
// right side, which takes the last two columns.
Box GroupInside(int left, int top, int width, int height) {
    return {left + 8, top, width - 10, height};
}

const std::vector<Caption>& Captions() {
    static const std::vector<Caption> captions = {
        {kMainWindowTitle, "Start", Face(576, 16, 75, 25)},
        {kMainWindowTitle, "Stop", Face(576, 64, 75, 25)},
        {kMainWindowTitle, "SetParam1", Face(576, 112, 75, 25)},
        {kMainWindowTitle, "SetParam2", Face(576, 160, 75, 25)},

        {"Param1", "Вид Рыбки", GroupInside(0, 0, 121, 105)},
        {"Param1", "Золотая рыбка", GroupInside(0, 0, 121, 105)},
        {"Param1", "Карась", GroupInside(0, 0, 121, 105)},
        {"Param1", "Синняя рыбка", GroupInside(0, 0, 121, 105)},
        {"Param1", "Цвет воды", GroupInside(136, 0, 105, 105)},
        {"Param1", "Темно-синий", GroupInside(136, 0, 105, 105)},
        {"Param1", "Голубой", GroupInside(136, 0, 105, 105)},
        {"Param1", "Синий", GroupInside(136, 0, 105, 105)},
        {"Param1", "Скорость рыбки", GroupInside(8, 120, 113, 105)},
        {"Param1", "Быстрая", GroupInside(8, 120, 113, 105)},
        {"Param1", "Средняя", GroupInside(8, 120, 113, 105)},
        {"Param1", "Медленная", GroupInside(8, 120, 113, 105)},
        {"Param1", "Сундук", {144, 128, 57, 17}},
        {"Param1", "Пузырьки", {144, 160, 73, 17}},
        {"Param1", "Камешки", {144, 192, 73, 17}},
        {"Param1", "OK", Face(240, 208, 75, 25)},

        {"Param2", "Вид рыбки:", {8, 0, 74, 16}, 13},
        {"Param2", "Скорость рыбки:", {0, 104, 110, 16}, 13},
        {"Param2", "Цвет воды", {136, 0, 68, 16}, 13},
        {"Param2", "Отображать:", {136, 104, 83, 16}, 13},
        {"Param2", "Золотая рыбка", Face(0, 24, 89, 22)},
        {"Param2", "Карась", Face(0, 48, 89, 22)},
        {"Param2", "Синяя рыбка", Face(0, 72, 89, 22)},
        {"Param2", "Быстрая", Face(0, 128, 89, 22)},
        {"Param2", "Средняя", Face(0, 152, 89, 22)},
        {"Param2", "Медленная", Face(0, 176, 89, 22)},
        {"Param2", "Темно-синий", Face(136, 24, 89, 22)},
        {"Param2", "Голубой", Face(136, 48, 89, 22)},
        {"Param2", "Синий", Face(136, 72, 89, 22)},
        {"Param2", "Сундук", Face(136, 128, 89, 22)},
        {"Param2", "Пузырьки", Face(136, 152, 89, 22)},
        {"Param2", "Камешки", Face(136, 176, 89, 22)},
        {"Param2", "OK", Face(232, 200, 75, 25)},
    };
    return captions;
}

// The caption's letters as dark pixels, from the top-left corner of their ink.
struct Ink {
    std::vector<QPoint> Pixels;
    int Width = 0;
    int Height = 0;
};

Ink InkOf(const QImage& alone) {
    Ink ink;
    int left = alone.width(), top = alone.height(), right = -1, bottom = -1;
    for (int y = 0; y < alone.height(); ++y) {
        for (int x = 0; x < alone.width(); ++x) {
            if (qGray(alone.pixel(x, y)) >= 96) continue;
            ink.Pixels.emplace_back(x, y);
            left = std::min(left, x), top = std::min(top, y);
            right = std::max(right, x), bottom = std::max(bottom, y);
        }
    }
    for (QPoint& p : ink.Pixels) p -= QPoint(left, top);
    ink.Width = right - left + 1;
    ink.Height = bottom - top + 1;
    return ink;
}

// Whether every letter of the caption shows, dark, somewhere wholly inside `box`.
bool ShownWholeInside(const QImage& window, const Box& box, const Ink& ink) {
    if (ink.Pixels.empty()) return false;
    for (int y = box.Top; y + ink.Height <= box.Top + box.Height; ++y) {
        for (int x = box.Left; x + ink.Width <= box.Left + box.Width; ++x) {
            const bool all = std::all_of(ink.Pixels.begin(), ink.Pixels.end(), [&](QPoint p) {
                return qGray(window.pixel(x + p.x(), y + p.y())) < 176;
            });
            if (all) return true;
        }
    }
    return false;
}

// Each caption drawn alone, at each of `sizes` (the layout's height of 11 pixels
// first), in `family`, on the display and with the fonts of the program's `command`:
// inks[caption][i] at sizes[i], or at its counterpart for a height of 13.
std::vector<std::vector<Ink>> CaptionsAlone(Command command, const QString& folder,
                                            const char* family, const std::vector<int>& sizes11,
                                            const std::vector<int>& sizes13) {
    QDir().mkpath(folder);
    command.Arguments = {CAPTION_PICTURES, folder.toStdString(), family};
    for (const Caption& caption : Captions()) {
        for (const int size : caption.Designed == 13 ? sizes13 : sizes11)
            command.Arguments.push_back(std::to_string(size) + ":" + caption.Text);
    }
    const ToolResult drawn = RunTool(command, 60s);
    EXPECT_TRUE(drawn.Succeeded()) << drawn.Describe() << drawn.Errors;
    std::vector<std::vector<Ink>> inks;
    int picture = 0;
    for (const Caption& caption : Captions()) {
        inks.emplace_back();
        for (std::size_t i = 0; i < (caption.Designed == 13 ? sizes13 : sizes11).size(); ++i) {
            inks.back().push_back(InkOf(QImage(folder + QStringLiteral("/%1.png").arg(++picture))));
        }
    }
    return inks;
}

// The program's three windows as they first show.
class WindowShotsTest : public ProgramTest {
protected:
    using ProgramTest::ProgramTest;

    std::map<std::string, QImage> ShotsOfEveryWindow() {
        std::map<std::string, QImage> shots;
        shots[kMainWindowTitle] = Screen().ClientShot(MainWindow());
        shots["Param1"] = ShotOfDialog(ProgramState::Param1Open, "Param1", {277, 220});
        shots["Param2"] = ShotOfDialog(ProgramState::Param2Open, "Param2", {269, 212});
        return shots;
    }

private:
    // The dialog as it opens, closed again with its OK button at `ok`.
    QImage ShotOfDialog(ProgramState opened, const char* title, Point ok) {
        Reach(opened);
        const WindowId dialog = WaitForWindow(title);
        const QImage shot = Screen().ClientShot(dialog);
        Screen().ClickClient(dialog, ok);
        EXPECT_TRUE(Screen().WaitForWindowGone(title));
        return shot;
    }
};

// The font configuration's folder, made before the program is started with it.
struct PrivateFonts {
    explicit PrivateFonts(const std::vector<PackageFonts>& fonts)
        : Configuration(WriteFontConfiguration(Folder, fonts)) {}

    EnvironmentChanges FontEnvironment() const {
        return {{"FONTCONFIG_FILE", Configuration.toStdString()}};
    }

    QTemporaryDir Folder;
    QString Configuration;
};

class FontSetTest : private PrivateFonts,
                    public WindowShotsTest,
                    public ::testing::WithParamInterface<FontSet> {
protected:
    FontSetTest()
        : PrivateFonts(GetParam().Fonts),
          WindowShotsTest({.Desktop = {}, .Environment = FontEnvironment()}) {}

    // Each caption drawn alone in the expected font, with the program's fonts.
    std::vector<Ink> CaptionsAloneInTheSet() {
        Command command{{}, Session().ProgramEnvironment()};
        for (const auto& [name, value] : FontEnvironment()) command.Environment[name] = value;
        std::vector<Ink> inks;
        for (const std::vector<Ink>& alone :
             CaptionsAlone(command, Folder.filePath(QStringLiteral("alone")), GetParam().Family,
                           {GetParam().Size11}, {GetParam().Size13}))
            inks.push_back(alone.front());
        return inks;
    }
};

TEST_P(FontSetTest, EveryCaptionShowsWholeInsideItsControl) {
    std::map<std::string, QImage> shots = ShotsOfEveryWindow();
    const std::vector<Ink> alone = CaptionsAloneInTheSet();
    ASSERT_EQ(alone.size(), Captions().size());
    for (std::size_t i = 0; i < Captions().size(); ++i) {
        const Caption& caption = Captions()[i];
        EXPECT_TRUE(ShownWholeInside(shots[caption.Window], caption.Inside, alone[i]))
            << '"' << caption.Text << "\" in \"" << caption.Window << "\" is not shown whole in "
            << GetParam().Family << " at "
            << (caption.Designed == 13 ? GetParam().Size13 : GetParam().Size11) << " px inside "
            << caption.Inside.Left << ',' << caption.Inside.Top << ' ' << caption.Inside.Width
            << 'x' << caption.Inside.Height;
    }
    EXPECT_EQ(Program().Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Captions, FontSetTest,
    ::testing::Values(
        FontSet{"Liberation", {{"fonts-liberation"}}, "Liberation Sans", 11, 13},
        FontSet{"FreeFont", {{"fonts-freefont-ttf"}}, "FreeSans", 11, 13},
        FontSet{"DejaVuCondensed",
                {{"fonts-dejavu-core"}, {"fonts-dejavu-extra", "DejaVuSansCondensed"}},
                "DejaVu Sans Condensed",
                11,
                13},
        FontSet{"DejaVuCore", {{"fonts-dejavu-core"}}, "DejaVu Sans", 9, 12},
        FontSet{"Cantarell", {{"fonts-cantarell"}}, "Cantarell", 11, 13},
        // Its lines are taller: at 12 and 13 pixels the labels' descenders would fall
        // below their 16 pixels.
        FontSet{"NimbusSans", {{"fonts-urw-base35", "NimbusSans-"}}, "Nimbus Sans", 11, 11}),
    [](const ::testing::TestParamInfo<FontSet>& info) { return std::string(info.param.Name); });

// A widget style or platform theme a user sets, in the designed font, and the
// captions it leaves too little room for at their designed size: each of those is
// drawn smaller, on its control alone, and every other caption at its designed size.
struct StyleSet {
    const char* Name;
    EnvironmentChanges Environment;
    bool Dark;  // light letters on a dark face
    std::vector<std::string> Fitted;
};

void PrintTo(const StyleSet& set, std::ostream* out) {
    *out << set.Name;
}

// With the designed font alone installed, so that the captions drawn alone are drawn
// as the program draws them.
class StyleCaptionTest : private PrivateFonts,
                         public WindowShotsTest,
                         public ::testing::WithParamInterface<StyleSet> {
protected:
    StyleCaptionTest()
        : PrivateFonts({{"fonts-liberation"}}),
          WindowShotsTest({.Desktop = {}, .Environment = Environment()}) {}

    EnvironmentChanges Environment() const {
        EnvironmentChanges environment = FontEnvironment();
        environment.insert(GetParam().Environment.begin(), GetParam().Environment.end());
        return environment;
    }

    using PrivateFonts::Folder;
};

// The largest size a caption shows whole at inside its control, looked for from the
// designed size down to two thirds of it, as small as the program fits a caption.
TEST_P(StyleCaptionTest, EveryCaptionShowsWholeAtTheDesignedSizeUnlessItDoesNotFitThere) {
    std::map<std::string, QImage> shots = ShotsOfEveryWindow();
    if (GetParam().Dark) {
        for (auto& [window, shot] : shots) shot.invertPixels();
    }
    const std::vector<int> sizes11 = {11, 10, 9, 8};
    const std::vector<int> sizes13 = {13, 12, 11, 10, 9};
    Command command{{}, Session().ProgramEnvironment()};
    for (const auto& [name, value] : Environment()) command.Environment[name] = value;
    const std::vector<std::vector<Ink>> alone = CaptionsAlone(
        command, Folder.filePath(QStringLiteral("alone")), "Liberation Sans", sizes11, sizes13);
    ASSERT_EQ(alone.size(), Captions().size());
    for (std::size_t i = 0; i < Captions().size(); ++i) {
        const Caption& caption = Captions()[i];
        const std::vector<int>& sizes = caption.Designed == 13 ? sizes13 : sizes11;
        int shownAt = 0;
        for (std::size_t s = 0; s < sizes.size() && shownAt == 0; ++s) {
            if (ShownWholeInside(shots[caption.Window], caption.Inside, alone[i][s]))
                shownAt = sizes[s];
        }
        const std::vector<std::string>& fitted = GetParam().Fitted;
        const bool smaller =
            std::find(fitted.begin(), fitted.end(),
                      caption.Window + std::string("/") + caption.Text) != fitted.end();
        const std::string where = std::string("\"") + caption.Text + "\" in \"" + caption.Window +
                                  "\" under " + GetParam().Name;
        EXPECT_NE(shownAt, 0) << where << " is not shown whole inside its control";
        if (shownAt == 0) continue;
        if (smaller) {
            EXPECT_LT(shownAt, caption.Designed) << where << " is at its designed size";
        } else {
            EXPECT_EQ(shownAt, caption.Designed) << where << " is drawn smaller";
        }
    }
    if (HasFailure()) {
        for (const auto& [window, shot] : shots)
            shot.save(Session().File(QString::fromStdString(window) + QStringLiteral(".png")));
    }
    EXPECT_EQ(Program().Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Captions, StyleCaptionTest,
    ::testing::Values(StyleSet{"Fusion", {{"QT_STYLE_OVERRIDE", "Fusion"}}, false, {}},
                      StyleSet{"Windows", {{"QT_STYLE_OVERRIDE", "Windows"}}, false, {}},
                      StyleSet{"Adwaita",
                               {{"QT_STYLE_OVERRIDE", "Adwaita"}},
                               false,
                               {"Param1/Сундук", "Param1/Пузырьки"}},
                      StyleSet{"AdwaitaDark",
                               {{"QT_STYLE_OVERRIDE", "Adwaita-Dark"}},
                               true,
                               {"Param1/Сундук", "Param1/Пузырьки"}},
                      // GNOME's and other GTK desktops' platform theme, light and dark, in the
                      // style it chooses itself.
                      StyleSet{"Gtk3", {{"QT_QPA_PLATFORMTHEME", "gtk3"}}, false, {}},
                      StyleSet{"Gtk3Dark",
                               {{"QT_QPA_PLATFORMTHEME", "gtk3"}, {"GTK_THEME", "Adwaita:dark"}},
                               true,
                               {}},
                      // Qt's own themes for GNOME and KDE, chosen by the desktop's name.
                      StyleSet{"Gnome", {{"XDG_CURRENT_DESKTOP", "GNOME"}}, false, {}},
                      StyleSet{"Kde", {{"XDG_CURRENT_DESKTOP", "KDE"}}, false, {}}),
    [](const ::testing::TestParamInfo<StyleSet>& info) { return std::string(info.param.Name); });

// No font at all: the program shows its windows all the same, and says why their
// captions are empty boxes.
class NoFontTest : private PrivateFonts, public ProgramTest {
protected:
    NoFontTest()
        : PrivateFonts({}), ProgramTest({.Desktop = {}, .Environment = FontEnvironment()}) {}
};

TEST_F(NoFontTest, ProgramShowsItsWindowsAndSaysTheCaptionsAreEmptyBoxes) {
    Reach(ProgramState::Param1Open);
    Screen().ClickClient(WaitForWindow("Param1"), {277, 220});  // OK
    EXPECT_TRUE(Screen().WaitForWindowGone("Param1"));
    Reach(ProgramState::Param2Open);
    EXPECT_TRUE(Program().Running());
    EXPECT_EQ(Program().Errors(),
              "aquarium: no fonts are installed, so the captions are drawn as empty boxes\n");
}

// A platform plugin with no font database of its own (minimal) shows none of the
// fonts the font configuration has: the program runs on and says so, naming the
// platform, not that no fonts are installed.
class NoFontDatabaseTest : public ProgramTest {
protected:
    NoFontDatabaseTest()
        : ProgramTest({.Desktop = {.Manager = WindowManager::None},
                       .Environment = {{"QT_QPA_PLATFORM", "minimal"}},
                       .MainWindowOnScreen = false}) {}
};

TEST_F(NoFontDatabaseTest, ProgramRunsOnAndSaysThePlatformHasNoFonts) {
    WaitUntil([&] { return !Program().Errors().empty() || !Program().Running(); }, 30s);
    EXPECT_TRUE(Program().Running());
    EXPECT_EQ(Program().Errors(),
              "aquarium: the Qt platform plugin \"minimal\" has no fonts, so the captions are "
              "drawn as empty boxes\n");
}

// A font configuration that never ends, a device or a pipe nobody writes to, ends
// the program at once with one line that names it, before anything reads it.
TEST(FontConfiguration, ThatNeverEndsEndsTheProgramWithOneLineNamingIt) {
    const XSession session(WindowManager::None);
    const QTemporaryDir folder;
    const std::string pipe = folder.filePath(QStringLiteral("fonts.conf")).toStdString();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& file : {std::string("/dev/zero"), pipe}) {
        SCOPED_TRACE("FONTCONFIG_FILE=" + file);
        Command command = session.ProgramCommand({AQUARIUM_PROGRAM});
        command.Environment["FONTCONFIG_FILE"] = file;
        const ToolResult run = RunTool(command, 60s);
        ASSERT_FALSE(run.TimedOut) << "start-up hangs";
        EXPECT_TRUE(run.Status.Exited && run.Status.Code == 1) << run.Status.Describe();
        EXPECT_EQ(run.Errors, "aquarium: cannot read the font configuration \"" + file +
                                  "\" (FONTCONFIG_FILE): it is not a file\n");
    }
}

}  // namespace
}  // namespace e2e
