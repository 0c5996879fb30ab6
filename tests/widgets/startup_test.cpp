/*
 * Checks the main window as it stands right after start-up: its place, size and title, the column
 * of buttons, keyboard focus, and the application icon. Tests built on the real clock read the
 * Enabled state of Timer1, while the parameterized key tests watch the fixture's timers object
 * instead. Within a test, order matters, since each key press acts on the focus and clock state
 * left by the one before. The icon tests need no window and read only what QApplication holds.
 */
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <ostream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "resources/aquarium.xpm"
#include "tests/support/windows_test.h"
#include "window_input.h"

namespace {

// The windows on the program's own clock, as start-up makes them.
class StartUpTest : public WindowsTest {
protected:
    StartUpTest() : WindowsTest(Clock::Real) {}

    // Gives nullptr when the form has no push button of that object name, so a test that
    // dereferences the result relies on the name existing.
    QPushButton* Button(const char* name) {
        return windows.form1->findChild<QPushButton*>(QString::fromLatin1(name));
    }
};

TEST_F(StartUpTest, MainWindowIsPlacedAndSizedAsDesignedWithTheDialogsHidden) {
    EXPECT_EQ(windows.form1->windowTitle(), QStringLiteral("Zembrula!!!"));
    // The position is taken with the window frame and the size below without it, so the two are
    // not corners of one rectangle.
    EXPECT_EQ(windows.form1->frameGeometry().topLeft(), QPoint(191, 112));
    EXPECT_EQ(windows.form1->size(), QSize(656, 446));
    EXPECT_FALSE(windows.form2->isVisible());
    EXPECT_FALSE(windows.form3->isVisible());
    EXPECT_FALSE(windows.Scene().Timer1.Enabled());
}

TEST_F(StartUpTest, ButtonsStandInAColumnRightOfTheWater) {
    const struct {
        const char* name;
        const char* caption;
        QRect geometry;
    } buttons[] = {
        {"Button1", "Start", {576, 16, 75, 25}},
        {"Button2", "Stop", {576, 64, 75, 25}},
        {"Button3", "SetParam1", {576, 112, 75, 25}},
        {"Button4", "SetParam2", {576, 160, 75, 25}},
    };
    for (const auto& b : buttons) {
        QPushButton* button = Button(b.name);
        // An assertion rather than an expectation: it ends the test before a missing button is
        // dereferenced.
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), QString::fromLatin1(b.caption));
        EXPECT_EQ(button->geometry(), b.geometry) << b.name;
        // Only the focused button takes Enter, as the desktop's focused button does.
        EXPECT_EQ(button->isDefault(), button->hasFocus()) << b.name;
    }
    auto* panel = windows.form1->findChild<QWidget*>(QStringLiteral("Panel1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 569, 441));
    // A panel that took focus by Tab would be a fifth stop in the cycle of four buttons.
    EXPECT_EQ(panel->focusPolicy(), Qt::NoFocus);
}

TEST_F(StartUpTest, FocusStartsOnStartAndTabWrapsThroughTheFourButtons) {
    EXPECT_EQ(QApplication::focusWidget(), Button("Button1"));
    // Four Tabs from Button1 end on Button1 again, which is where the backward loop has to begin
    // for its first Shift+Tab to wrap to Button4.
    for (const char* next : {"Button2", "Button3", "Button4", "Button1"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Button(next)) << "Tab to " << next;
    }
    for (const char* previous : {"Button4", "Button3", "Button2", "Button1"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), Button(previous)) << "Shift+Tab to " << previous;
    }
}

TEST_F(StartUpTest, SpaceAndEnterPressTheFocusedButton) {
    scene::TTimer& clock = windows.Scene().Timer1;
    QTest::keyClick(Button("Button1"), Qt::Key_Space);
    EXPECT_TRUE(clock.Enabled());
    // Focus has to move before Enter is sent, because a button is the default one only while it
    // has focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(Button("Button2"), Qt::Key_Return);
    EXPECT_FALSE(clock.Enabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(Button("Button1"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(clock.Enabled());
}

struct ButtonKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    // GoogleTest finds this by argument-dependent lookup and prints the key's name in place of the
    // struct's raw bytes.
    friend void PrintTo(const ButtonKey& k, std::ostream* os) { *os << k.name; }
};

constexpr ButtonKey kButtonKeys[] = {
    {"Space", Qt::Key_Space, Qt::NoModifier, " "},
    {"Return", Qt::Key_Return, Qt::NoModifier, "\r"},
    {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, "\r"},
};

// Each of the four buttons, reached with Tab, pressed with a key as the window
// system delivers it: the key does what a click on the button does.
class MainWindowKeys : public WindowsTest,
                       public ::testing::WithParamInterface<std::tuple<int, ButtonKey>> {
protected:
    void Press() {
        const ButtonKey& key = std::get<1>(GetParam());
        // The form is the target, not a button, so the button that reacts depends on the focus set
        // up beforehand.
        window_input::KeyClick(&Form1(), key.key, key.modifiers, QString::fromLatin1(key.text));
    }
};

TEST_P(MainWindowKeys, PressTheFocusedButton) {
    const int button = std::get<0>(GetParam());
    // Stop needs a running clock for its effect to show; the other cases begin with the clock
    // untouched.
    if (button == 2) QTest::mouseClick(MainButton(1), Qt::LeftButton);  // the fish swims
    ASSERT_EQ(QApplication::focusWidget(), MainButton(1));
    // Button 1 needs no Tab, and button 4 needs three.
    for (int n = 1; n < button; ++n)
        window_input::KeyClick(&Form1(), Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    ASSERT_EQ(QApplication::focusWidget(), MainButton(button));
    switch (button) {
        case 1:
            Press();
            EXPECT_TRUE(timers.running) << "Start";
            break;
        case 2:
            ASSERT_TRUE(timers.running);
            Press();
            EXPECT_FALSE(timers.running) << "Stop";
            break;
        default: {
            // The cast gives both branches the common type QDialog, as the two forms have
            // different classes.
            QDialog& dialog = button == 3 ? static_cast<QDialog&>(Form2()) : Form3();
            // The key press opens the dialog and the second callable does nothing in it, hence
            // kLeftOpen as the result.
            EXPECT_EQ(RunModal(
                          dialog, [&] { Press(); }, [] {}),
                      kLeftOpen);
        }
    }
}

std::string ButtonKeyName(const ::testing::TestParamInfo<std::tuple<int, ButtonKey>>& info) {
    const char* const buttons[] = {"Start", "Stop", "SetParam1", "SetParam2"};
    // Buttons count from 1 and the array from 0, so button 3 with Return is named SetParam1Return.
    // GoogleTest requires these names to be unique.
    return std::string(buttons[std::get<0>(info.param) - 1]) + std::get<1>(info.param).name;
}

// Four buttons by three keys make twelve tests.
INSTANTIATE_TEST_SUITE_P(FourButtons, MainWindowKeys,
                         ::testing::Combine(::testing::Values(1, 2, 3, 4),
                                            ::testing::ValuesIn(kButtonKeys)),
                         ButtonKeyName);

TEST_F(StartUpTest, ResizingMovesNothingAndLeavesTheWaterAlone) {
    windows.form1->resize(900, 700);
    QTest::qWait(20);
    EXPECT_EQ(Button("Button4")->geometry(), QRect(576, 160, 75, 25));
    EXPECT_EQ(windows.form1->findChild<QWidget*>(QStringLiteral("Panel1"))->geometry(),
              QRect(0, 0, 569, 441));
    // At 300 wide the form ends left of the buttons at x 576, yet they must keep their places.
    windows.form1->resize(300, 200);
    QTest::qWait(20);
    EXPECT_EQ(Button("Button1")->geometry(), QRect(576, 16, 75, 25));
}

TEST(StartUpIcon, TheApplicationShowsA32By32Icon) {
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(32, 32).toImage();
    EXPECT_EQ(image.size(), QSize(32, 32));
    // The fish's yellow body is in the picture.
    bool hasYellow = false;
    for (int y = 0; y < 32; ++y) {
        // QColor equality includes alpha, so only a fully opaque, pure yellow pixel counts, and
        // one is enough.
        for (int x = 0; x < 32; ++x) hasYellow |= image.pixelColor(x, y) == QColor(Qt::yellow);
    }
    EXPECT_TRUE(hasYellow);
}

// What Qt hands any platform is the drawn picture, pixel for pixel, its clear corners
// clear.
TEST(StartUpIcon, IsTheDrawnPictureExactly) {
    const QImage shown =
        QApplication::windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    // Both pictures are brought to one format, since QImage treats images of different formats as
    // unequal.
    const QImage drawn = QImage(aquarium_xpm).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(drawn.size(), QSize(32, 32));
    EXPECT_EQ(shown, drawn);
    // Equality alone would also hold if both pictures had an opaque corner, so transparency is
    // checked separately.
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
}

}  // namespace
