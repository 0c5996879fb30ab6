/*
 * Real mouse and key input drives the parameter dialog, and the results are checked in three
 * places: which buttons are latched, what the scene object holds, and what colours are on the
 * screen. A test hands its steps to RunDialog, which opens the dialog from the main window, runs
 * them inside the modal loop and returns how the dialog ended. Clicks act on the scene
 * immediately, so steps build on one another and their order matters. The dialog object and the
 * scene outlive a showing, which lets tests prepare them beforehand, inspect them afterwards and
 * open the dialog a second time.
 */
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/options.h"
#include "tests/support/screen_colours.h"
#include "tests/support/windows_test.h"
#include "toolkit/controls/bit_btn.h"
#include "toolkit/controls/speed_button.h"
#include "window_input.h"

namespace {

using window_input::Click;

using namespace screen;

// Points of the water panel (the main window's top left corner) that show one element
// each: the fish's body, eye, tail and fin, and the chest below its label.
const QPoint kBody{260, 200}, kEye{248, 197}, kTail{340, 204}, kFin{280, 232}, kChest{280, 390};
// The chest label's box: the water shows through it when the chest is hidden.
const QRect kChestLabel{248, 352, 53, 20};

// The program's windows with the main window on the screen, and "Param2" opened by
// clicking "SetParam2", as the user does.
class Param2Dialog : public WindowsTest {
protected:
    TForm3& Dialog() { return Form3(); }
    // Finds the button by object name on every call. findChild gives null when nothing matches and
    // callers dereference the result directly, so n must stay within 1 to 12.
    toolkit::TSpeedButton* SBtn(int n) {
        return Dialog().findChild<toolkit::TSpeedButton*>(QStringLiteral("SBtn%1").arg(n));
    }
    QPushButton* BitBtn1() { return Dialog().findChild<QPushButton*>(QStringLiteral("BitBtn1")); }

    // The numbers of the latched buttons, in order.
    std::vector<int> Latched() {
        // Numbers are gathered in ascending order, so expected vectors must be written that way
        // too. For example {1, 5, 7, 10, 11, 12} means goldfish, medium speed, dark blue water,
        // and chest, bubbles and pebbles all shown.
        std::vector<int> numbers;
        for (int n = 1; n <= 12; ++n) {
            if (SBtn(n)->Down()) numbers.push_back(n);
        }
        return numbers;
    }

    // Clicks "SetParam2" and runs `steps` in the dialog's modal loop once the dialog is
    // active. Gives the dialog's result, kLeftOpen for a dialog the steps leave open.
    int RunDialog(const std::function<void()>& steps) {
        return RunModal(
            Dialog(), [&] { Click(MainButton(4)); }, steps);
    }

    // The water panel as it is on the screen now: what has been painted, not a fresh
    // render. The panel sits at the main window's top left corner.
    QImage PanelOnScreen() {
        // The grab starts at the window's origin, so an image pixel and a panel point have the
        // same coordinates as long as the screen's device pixel ratio is 1.
        return QGuiApplication::primaryScreen()
            ->grabWindow(windows.form1->winId(), 0, 0, 569, 441)
            .toImage();
    }
    // Every call grabs the panel afresh. To compare several points from one moment, take a single
    // PanelOnScreen image instead.
    QRgb OnScreen(QPoint point) { return PanelOnScreen().pixel(point); }

    // Waits for the screen to show `colour` at `point`, and gives what it shows.
    QRgb OnScreenSoon(QPoint point, QRgb colour) {
        // qWaitFor keeps processing events, so the pending repaint can happen while it polls. Its
        // verdict is dropped because after a timeout the caller's own comparison fails and prints
        // the colour really found.
        static_cast<void>(QTest::qWaitFor([&] { return OnScreen(point) == colour; }, 5000));
        return OnScreen(point);
    }
};

TEST_F(Param2Dialog, OpensAtItsPlaceShowingTheSceneRightAfterStartUp) {
    const int result = RunDialog([&] {
        EXPECT_EQ(Dialog().windowTitle(), QStringLiteral("Param2"));
        EXPECT_EQ(Dialog().pos(), QPoint(669, 129));
        EXPECT_EQ(Dialog().size(), QSize(307, 225));
        EXPECT_EQ(Latched(), (std::vector<int>{1, 5, 7, 10, 11, 12}));
        // This button starts the fish timer when the main window is free to take clicks, so a
        // timer that stays off shows that the modal dialog blocks it.
        Click(MainButton(1));
        EXPECT_FALSE(Scene().Timer1.Enabled()) << "the main window takes no clicks meanwhile";
    });
    // None of the steps closes the dialog.
    EXPECT_EQ(result, kLeftOpen);
}

TEST_F(Param2Dialog, EachShowingReadsTheSceneAndAppliesNothing) {
    // Kinds count from 0 and buttons from 1, so kind 2 is SBtn3.
    scene::ApplyFishKind(Scene(), 2);
    Scene().Shape2.SetBrushColor(scene::clRed);  // an eye that no fish kind has
    RunDialog([&] {
        EXPECT_EQ(Latched(), (std::vector<int>{3, 5, 7, 10, 11, 12}));
        // These leave SBtn8 latched and SBtn12 up, a state that differs from the start, so the
        // second showing reveals which buttons were kept and which were read again.
        Click(SBtn(8));
        Click(SBtn(12));
    });
    EXPECT_EQ(Scene().Shape2.BrushColor(), scene::clRed) << "loading the buttons applied a row";

    // Colours and an interval no row has leave their buttons as they were.
    Scene().Shape1.SetBrushColor(scene::clRed);
    Scene().Panel1.SetColor(scene::clWhite);
    Scene().Timer1.SetInterval(70);
    scene::ShowGroup(Scene(), scene::DisplayGroup::Pebbles, true);
    scene::ShowGroup(Scene(), scene::DisplayGroup::Chest, false);
    // Red, white and 70 match no row, so 3, 5 and 8 stay from the last showing. The three display
    // buttons follow the scene: 10 goes up with the hidden chest, and 12 comes down again with the
    // pebbles.
    RunDialog([&] { EXPECT_EQ(Latched(), (std::vector<int>{3, 5, 8, 11, 12})); });
}

TEST_F(Param2Dialog, LayoutHasItsCaptionsPlacesAndFonts) {
    struct Control {
        const char* name;
        QRect box;
        const char* caption;
        int fontPixels;
    };
    const Control controls[] = {
        {"Label1", {8, 0, 74, 16}, "Вид рыбки: ", 13},
        {"SBtn1", {0, 24, 89, 22}, "Золотая рыбка", 11},
        {"SBtn2", {0, 48, 89, 22}, "Карась", 11},
        {"SBtn3", {0, 72, 89, 22}, "Синяя рыбка", 11},
        {"Label2", {0, 104, 110, 16}, "Скорость рыбки: ", 13},
        {"SBtn4", {0, 128, 89, 22}, "Быстрая", 11},
        {"SBtn5", {0, 152, 89, 22}, "Средняя", 11},
        {"SBtn6", {0, 176, 89, 22}, "Медленная", 11},
        {"Label3", {136, 0, 68, 16}, "Цвет воды", 13},
        {"SBtn7", {136, 24, 89, 22}, "Темно-синий", 11},
        {"SBtn8", {136, 48, 89, 22}, "Голубой", 11},
        {"SBtn9", {136, 72, 89, 22}, "Синий", 11},
        {"Label4", {136, 104, 83, 16}, "Отображать:", 13},
        {"SBtn10", {136, 128, 89, 22}, "Сундук", 11},
        {"SBtn11", {136, 152, 89, 22}, "Пузырьки", 11},
        {"SBtn12", {136, 176, 89, 22}, "Камешки", 11},
        {"BitBtn1", {232, 200, 75, 25}, "OK", 11},
    };
    for (const Control& control : controls) {
        SCOPED_TRACE(control.name);
        auto* widget = Dialog().findChild<QWidget*>(QString::fromLatin1(control.name));
        // The checks below dereference the widget, so a missing one has to end the test here.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), control.box);
        // Labels and buttons share no text accessor in a common base class, but both expose a
        // "text" property.
        const QString caption = widget->property("text").toString();
        EXPECT_EQ(caption.toStdString(), control.caption);
        // Each asks for the layout's "MS Sans Serif" by the name of its stand-in, and
        // draws in the font Qt substitutes for "MS Sans Serif".
        const QString substitute = QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family();
        // font() tells which family was asked for, while QFontInfo tells which one is really used.
        // Both have to be the substitute.
        EXPECT_EQ(widget->font().family(), substitute);
        EXPECT_EQ(QFontInfo(widget->font()).family(), substitute);
        EXPECT_EQ(widget->font().pixelSize(), control.fontPixels);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(caption), control.box.width())
                << "the caption fits its label";
        }
    }
    // Buttons 1 to 9 form three groups in which one latched button releases the others. 10, 11 and
    // 12 each have a group to themselves, and AllowAllUp is what lets such a lone button come up
    // again.
    const int groups[] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 5, 6};
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(SBtn(n)->GroupIndex(), groups[n - 1]);
        EXPECT_EQ(SBtn(n)->AllowAllUp(), n >= 10);
        // The dialog has not been shown yet, and the buttons take their state from the scene only
        // when it is.
        EXPECT_FALSE(SBtn(n)->Down());
    }
    // BitBtn1() returns the Qt base class, so the cast is what checks the concrete type.
    EXPECT_NE(qobject_cast<toolkit::TBitBtn*>(BitBtn1()), nullptr);
}

TEST_F(Param2Dialog, KeepsItsFittedSize) {
    RunDialog([&] {
        Dialog().resize(400, 300);
        // Gives the window system time to answer the resize request before the size is read.
        QTest::qWait(50);
        EXPECT_EQ(Dialog().size(), QSize(307, 225));
        // What a window manager is told, so that it offers no resizing.
        EXPECT_EQ(Dialog().windowHandle()->minimumSize(), QSize(307, 225));
        EXPECT_EQ(Dialog().windowHandle()->maximumSize(), QSize(307, 225));
    });
}

TEST_F(Param2Dialog, ChestHidesWithItsLabelAndShowsAgain) {
    RunDialog([&] {
        const QImage before = PanelOnScreen();
        // A failed ASSERT returns from this lambda only, not from the test, so control goes back
        // to RunDialog.
        ASSERT_EQ(before.pixel(kChest), kMaroon);

        Click(SBtn(10));
        EXPECT_FALSE(SBtn(10)->Down());
        EXPECT_FALSE(Scene().Shape16.Visible());
        EXPECT_FALSE(Scene().Label1.Visible());
        EXPECT_EQ(OnScreenSoon(kChest, kOlive), kOlive) << "the ground shows where the chest was";
        // One grab serves the whole label box, taken once the chest's pixel shows that the repaint
        // has reached the screen.
        const QImage hidden = PanelOnScreen();
        int labelPixels = 0;
        // QRect's bottom() and right() are the last row and column inside the box, hence <=. Here
        // y runs from 352 to 371 and x from 248 to 300, which is 1060 pixels.
        for (int y = kChestLabel.top(); y <= kChestLabel.bottom(); ++y) {
            for (int x = kChestLabel.left(); x <= kChestLabel.right(); ++x) {
                if (hidden.pixel(x, y) != kNavy) ++labelPixels;
            }
        }
        EXPECT_EQ(labelPixels, 0) << "the label went with the chest";

        Click(SBtn(10));
        EXPECT_TRUE(SBtn(10)->Down());
        EXPECT_TRUE(Scene().Shape16.Visible());
        EXPECT_TRUE(Scene().Label1.Visible());
        // The whole panel is compared, which works only while the fish stands still; opening the
        // dialog has stopped its timer.
        static_cast<void>(QTest::qWaitFor([&] { return PanelOnScreen() == before; }, 5000));
        EXPECT_TRUE(PanelOnScreen() == before) << "chest and label are back as they were";
    });
}

TEST_F(Param2Dialog, CarpRecoloursTheFishAtOnceAndReleasesTheGoldfish) {
    RunDialog([&] {
        // The starting colours are checked first so that the later ones prove a change.
        ASSERT_EQ(OnScreen(kBody), kYellow);
        ASSERT_EQ(OnScreen(kEye), kBlue);
        ASSERT_EQ(OnScreen(kTail), kRed);
        ASSERT_EQ(OnScreen(kFin), kRed);

        Click(SBtn(2));
        EXPECT_EQ(Latched(), (std::vector<int>{2, 5, 7, 10, 11, 12}));
        // Only the body is waited for. The eye, tail and fin are read straight after it, so they
        // have to be repainted in the same update.
        EXPECT_EQ(OnScreenSoon(kBody, kGray), kGray);
        EXPECT_EQ(OnScreen(kEye), kBlack);
        EXPECT_EQ(OnScreen(kTail), kSilver);
        EXPECT_EQ(OnScreen(kFin), kSilver);
        EXPECT_TRUE(Dialog().isVisible());
    });
}

TEST_F(Param2Dialog, BlueFishReleasesTheOtherFishKindsAndRecoloursTheFish) {
    RunDialog([&] {
        ASSERT_EQ(OnScreen(kBody), kYellow);
        Click(SBtn(3));  // "Синяя рыбка"
        EXPECT_TRUE(SBtn(3)->Down());
        EXPECT_FALSE(SBtn(1)->Down()) << "the goldfish is released";
        EXPECT_FALSE(SBtn(2)->Down());
        EXPECT_EQ(Latched(), (std::vector<int>{3, 5, 7, 10, 11, 12}));
        EXPECT_EQ(OnScreenSoon(kBody, kBlue), kBlue);
        EXPECT_EQ(OnScreen(kTail), kAqua);
    });
}

// Whichever fish kind is latched, pressing another latches it alone; pressing the
// latched one keeps it latched.
TEST_F(Param2Dialog, EachFishKindButtonReleasesTheOthers) {
    RunDialog([&] {
        // Goes through all nine pairs. Where from equals to, the second click lands on the button
        // that is already latched.
        for (int from = 1; from <= 3; ++from) {
            for (int to = 1; to <= 3; ++to) {
                SCOPED_TRACE(::testing::Message() << "from SBtn" << from << " to SBtn" << to);
                Click(SBtn(from));
                Click(SBtn(to));
                for (int n = 1; n <= 3; ++n) EXPECT_EQ(SBtn(n)->Down(), n == to) << "SBtn" << n;
                EXPECT_EQ(scene::ReadFishKind(Scene()), to - 1);
            }
        }
    });
}

TEST_F(Param2Dialog, EveryButtonAppliesItsRow) {
    struct Row {
        int button;
        std::function<bool(const scene::Aquarium&)> applied;
    };
    // The order matters for the rows that hold at the start, 1, 5 and 7: each comes after another
    // button of its group, so its check cannot pass on the starting state. 11 and 12 start down,
    // so one click hides their group.
    const Row rows[] = {
        {3, [](const auto& a) { return a.Shape1.BrushColor() == scene::clBlue; }},
        {1, [](const auto& a) { return a.Shape1.BrushColor() == scene::clYellow; }},
        {4, [](const auto& a) { return a.Timer1.Interval() == 50; }},
        {6, [](const auto& a) { return a.Timer1.Interval() == 150; }},
        {5, [](const auto& a) { return a.Timer1.Interval() == 100; }},
        {8, [](const auto& a) { return a.Panel1.Color() == scene::clAqua; }},
        {9, [](const auto& a) { return a.Panel1.Color() == scene::clBlue; }},
        {7, [](const auto& a) { return a.Panel1.Color() == scene::clNavy; }},
        {11, [](const auto& a) { return !scene::GroupShown(a, scene::DisplayGroup::Bubbles); }},
        {12, [](const auto& a) { return !scene::GroupShown(a, scene::DisplayGroup::Pebbles); }},
    };
    RunDialog([&] {
        for (const Row& row : rows) {
            Click(SBtn(row.button));
            EXPECT_TRUE(row.applied(Scene())) << "SBtn" << row.button;
        }
        // Looks at shapes of the two hidden groups directly, so the result does not rest on
        // GroupShown alone.
        EXPECT_FALSE(Scene().Shape6.Visible() || Scene().Shape12.Visible());
        EXPECT_FALSE(Scene().Shape13.Visible() || Scene().Shape15.Visible());
    });
}

TEST_F(Param2Dialog, PressingThePressedButtonKeepsItAndReappliesItsRow) {
    RunDialog([&] {
        Scene().Shape2.SetBrushColor(scene::clRed);  // the eye is off its row
        // The dialog read the scene before the eye turned red, so SBtn1 is still latched. The
        // click changes no button, and only applying the row again can make the eye blue.
        Click(SBtn(1));
        EXPECT_EQ(Latched(), (std::vector<int>{1, 5, 7, 10, 11, 12}));
        EXPECT_EQ(Scene().Shape2.BrushColor(), scene::clBlue) << "the goldfish's row was applied";
        EXPECT_EQ(OnScreenSoon(kEye, kBlue), kBlue);
    });
}

TEST_F(Param2Dialog, DoubleClickOnBubblesHidesAndShowsThem) {
    std::vector<bool> shownAfterEachPress;
    // Qt calls slots in the order they were connected, so the scene must already have been changed
    // by the time this one records it.
    QObject::connect(SBtn(11), &QAbstractButton::clicked, SBtn(11),
                     [&] { shownAfterEachPress.push_back(Scene().Shape6.Visible()); });
    RunDialog([&] { window_input::DoubleClick(SBtn(11)); });
    // A double click counts as two presses: the first releases the button and hides the bubbles,
    // the second latches it and shows them again.
    EXPECT_EQ(shownAfterEachPress, (std::vector<bool>{false, true}));
    EXPECT_TRUE(SBtn(11)->Down());
    EXPECT_TRUE(scene::GroupShown(Scene(), scene::DisplayGroup::Bubbles));
    EXPECT_TRUE(Scene().Shape12.Visible());
}

TEST_F(Param2Dialog, PressReleasedOutsideTheButtonDoesNothing) {
    RunDialog([&] {
        window_input::Press(SBtn(2));
        // isDown() is Qt's momentary pressed state, separate from the latch that Down() reports.
        EXPECT_TRUE(SBtn(2)->isDown()) << "held by the mouse";
        window_input::ReleaseAt(Dialog().windowHandle(), QPoint(60, 110));  // beside "Скорость"
        window_input::Press(SBtn(10));
        // The release lands on a different button, and neither the pressed one nor the one under
        // the pointer may toggle.
        window_input::ReleaseAt(Dialog().windowHandle(), window_input::InWindow(SBtn(11)));
    });
    EXPECT_EQ(Latched(), (std::vector<int>{1, 5, 7, 10, 11, 12}));
    EXPECT_EQ(Scene().Shape1.BrushColor(), scene::clYellow);
    EXPECT_TRUE(Scene().Shape16.Visible());
}

TEST_F(Param2Dialog, RightAndMiddleButtonsDoNothing) {
    RunDialog([&] {
        // SBtn3 stands for the exclusive groups and SBtn10 for the buttons that toggle alone.
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            Click(SBtn(3), button);
            Click(SBtn(10), button);
        }
    });
    EXPECT_EQ(Latched(), (std::vector<int>{1, 5, 7, 10, 11, 12}));
    EXPECT_EQ(Scene().Shape1.BrushColor(), scene::clYellow);
    EXPECT_TRUE(Scene().Shape16.Visible());
}

TEST_F(Param2Dialog, CloseBoxGivesCancelAndKeepsTheChanges) {
    const int result = RunDialog([&] {
        Click(SBtn(9));
        Click(SBtn(4));
        Click(SBtn(12));
        // Asks the native window to close, so the request arrives as a window close and not
        // through a button of the dialog.
        Dialog().windowHandle()->close();
    });
    // The result is cancel, yet the three clicks have already changed the scene and nothing rolls
    // them back.
    EXPECT_EQ(result, kCancel);
    EXPECT_EQ(Scene().Panel1.Color(), scene::clBlue);
    EXPECT_EQ(Scene().Timer1.Interval(), 50u);
    EXPECT_FALSE(scene::GroupShown(Scene(), scene::DisplayGroup::Pebbles));
    EXPECT_EQ(OnScreenSoon({400, 100}, kBlue), kBlue) << "the water is blue";

    // Hidden, the dialog keeps its buttons; the next showing reads the same scene.
    EXPECT_EQ(Latched(), (std::vector<int>{1, 4, 9, 10, 11}));
    RunDialog([&] { EXPECT_EQ(Latched(), (std::vector<int>{1, 4, 9, 10, 11})); });
}

TEST_F(Param2Dialog, OkOnlyCloses) {
    const int result = RunDialog([&] {
        Click(SBtn(2));
        Scene().Shape1.SetBrushColor(scene::clRed);  // OK must not re-apply anything
        Click(BitBtn1());
    });
    EXPECT_EQ(result, kOk);
    EXPECT_EQ(Scene().Shape1.BrushColor(), scene::clRed);
    // Black is the carp's eye, so SBtn2's row was applied by its click, while the red body shows
    // that OK did not apply it a second time.
    EXPECT_EQ(Scene().Shape2.BrushColor(), scene::clBlack);
}

TEST_F(Param2Dialog, TheToggleButtonsLeaveTheFocusOnOk) {
    RunDialog([&] {
        EXPECT_EQ(QApplication::focusWidget(), BitBtn1());
        Click(SBtn(3));
        Click(SBtn(11));
        // Keeping the focus on OK means the keyboard still addresses it after the mouse has been
        // used on the toggle buttons.
        EXPECT_EQ(QApplication::focusWidget(), BitBtn1());
    });
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int result;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in KeyCase's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const KeyCase& key, std::ostream* out) {
    *out << key.name;
}

class Param2Keys : public Param2Dialog, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Param2Keys, CloseTheDialogOrNot) {
    const KeyCase& key = GetParam();
    const int result = RunDialog([&] {
        Click(SBtn(8));  // a toggle button was the last thing the user touched
        // The key goes to the window and not to a chosen widget, so Qt routes it as it would a
        // real key press.
        QTest::keyClick(Dialog().windowHandle(), key.key, key.modifiers);
    });
    EXPECT_EQ(result, key.result);
    EXPECT_EQ(Scene().Panel1.Color(), scene::clAqua) << "closing undoes nothing";
}

// Key_Return is the main keyboard's key and Key_Enter the keypad's, which carries KeypadModifier
// even when pressed alone. Those two plain presses close the dialog; adding Shift, Ctrl or Alt as
// listed, or pressing Escape, leaves it open.
const KeyCase kKeyCases[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier, kOk},
    {"Enter", Qt::Key_Enter, Qt::KeypadModifier, kOk},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, kLeftOpen},
    {"ShiftReturn", Qt::Key_Return, Qt::ShiftModifier, kLeftOpen},
    {"CtrlReturn", Qt::Key_Return, Qt::ControlModifier, kLeftOpen},
    {"AltReturn", Qt::Key_Return, Qt::AltModifier, kLeftOpen},
    {"ShiftKeypadEnter", Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier, kLeftOpen},
};

// The case name becomes part of the test name, so names must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, Param2Keys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Param2Dialog, OpeningStopsTheFishAndClosingLeavesItStopped) {
    Click(MainButton(1));
    // Without a running timer here, the checks that it is stopped would pass without proving
    // anything.
    ASSERT_TRUE(Scene().Timer1.Enabled());
    RunDialog([&] {
        EXPECT_FALSE(Scene().Timer1.Enabled());
        Click(BitBtn1());
    });
    EXPECT_FALSE(Scene().Timer1.Enabled());
}

}  // namespace
