#include "toolkit/controls/speed_button.h"

#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "window_input.h"

namespace {

using window_input::WindowOf;

// ---------------------------------------------------------------------------
// Group rules

// One window holding every kind of group, and a second window whose button shares
// group 1's index. Each press of a button logs its name and the Down its handler saw.
class ButtonWindows {
public:
    ButtonWindows() {
        Add(main_, "A", 1, false);  // a group of three acting as radio buttons
        Add(main_, "B", 1, false);
        Add(main_, "C", 1, false);
        Add(main_, "D", 2, true);  // a single button that flips
        Add(main_, "E", 3, true);  // two buttons that may both be up
        Add(main_, "F", 3, true);
        Add(main_, "G", 0, false);  // no group: an ordinary push button
        Add(other_, "H", 1, false);
        for (QWidget* window : {&main_, &other_}) {
            window->resize(600, 80);
            window->show();
        }
    }

    bool Exposed() {
        return QTest::qWaitForWindowExposed(&main_) && QTest::qWaitForWindowExposed(&other_);
    }

    toolkit::TSpeedButton* operator[](const std::string& name) const { return buttons_.at(name); }

    // An empty spot of the button's window.
    QPoint Outside() const { return {5, 60}; }

    // The latched buttons by name, in name order.
    std::string Latched() const {
        std::string names;
        for (const auto& [name, button] : buttons_) {
            if (button->Down()) names += (names.empty() ? "" : " ") + name;
        }
        return names;
    }

    const std::string& Actions() const { return actions_; }

private:
    void Add(QWidget& window, const std::string& name, int groupIndex, bool allowAllUp) {
        auto* button = new toolkit::TSpeedButton(&window);
        button->setText(QString::fromStdString(name));
        button->setGeometry(10 + 70 * window.findChildren<toolkit::TSpeedButton*>().size(), 10, 60,
                            20);
        button->setProperty("GroupIndex", groupIndex);
        button->setProperty("AllowAllUp", allowAllUp);
        QObject::connect(button, &QAbstractButton::clicked, [this, name, button] {
            actions_ += (actions_.empty() ? "" : " ") + name + (button->Down() ? "+" : "-");
        });
        buttons_[name] = button;
    }

    QWidget main_;
    QWidget other_;
    std::map<std::string, toolkit::TSpeedButton*> buttons_;
    std::string actions_;
};

enum class Act {
    Click,           // left button pressed and released over the button
    DoubleClick,     // two quick clicks, the second one a double click for Qt
    RightClick,      //
    MiddleClick,     //
    ReleaseOutside,  // left button pressed over the button, released elsewhere
    LeaveAndReturn,  // pressed, dragged off the button and back, released over it
    SetDown,         // Down = true from code
    SetUp,           // Down = false from code
};

struct Step {
    Act act;
    std::string button;
};

struct GroupCase {
    const char* name;
    std::vector<Step> steps;
    std::string latched;  // the buttons left down
    std::string actions;  // each press's button with + or - for the Down its handler read
};

void PrintTo(const GroupCase& groupCase, std::ostream* out) {
    *out << groupCase.name;
}

void Perform(ButtonWindows& windows, const Step& step) {
    toolkit::TSpeedButton* button = windows[step.button];
    QWindow* window = WindowOf(button);
    switch (step.act) {
        case Act::Click:
            window_input::Click(button);
            break;
        case Act::DoubleClick:
            window_input::DoubleClick(button);
            break;
        case Act::RightClick:
            window_input::Click(button, Qt::RightButton);
            break;
        case Act::MiddleClick:
            window_input::Click(button, Qt::MiddleButton);
            break;
        case Act::ReleaseOutside:
            window_input::Press(button);
            window_input::ReleaseAt(window, windows.Outside());
            break;
        case Act::LeaveAndReturn:
            window_input::Press(button);
            window_input::MoveTo(window, windows.Outside());
            window_input::MoveTo(window, window_input::InWindow(button));
            window_input::ReleaseAt(window, window_input::InWindow(button));
            break;
        case Act::SetDown:
            button->setProperty("Down", true);
            break;
        case Act::SetUp:
            button->setProperty("Down", false);
            break;
    }
}

class SpeedButtonGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(SpeedButtonGroups, PressSequenceEndsInTheseStates) {
    ButtonWindows windows;
    ASSERT_TRUE(windows.Exposed());
    EXPECT_EQ(windows.Latched(), "") << "every button starts released";
    for (const Step& step : GetParam().steps) Perform(windows, step);
    EXPECT_EQ(windows.Latched(), GetParam().latched);
    EXPECT_EQ(windows.Actions(), GetParam().actions);
}

const GroupCase kGroupCases[] = {
    // Groups without AllowAllUp act as radio buttons.
    {"PressLatchesARadioButton", {{Act::Click, "A"}}, "A", "A+"},
    {"PressMovesTheLatchWithinTheGroup", {{Act::Click, "A"}, {Act::Click, "B"}}, "B", "A+ B+"},
    {"PressOnTheLatchedRadioButtonKeepsItAndStillActs",
     {{Act::Click, "A"}, {Act::Click, "A"}},
     "A",
     "A+ A+"},
    {"DoubleClickOnARadioButtonIsTwoPresses", {{Act::DoubleClick, "B"}}, "B", "B+ B+"},
    {"GroupsLatchIndependently", {{Act::Click, "A"}, {Act::Click, "D"}}, "A D", "A+ D+"},
    {"SameIndexOnAnotherWindowIsAnotherGroup",
     {{Act::Click, "A"}, {Act::Click, "H"}},
     "A H",
     "A+ H+"},

    // AllowAllUp: every press flips the button.
    {"PressesFlipASingleAllowAllUpButton",
     {{Act::Click, "D"}, {Act::Click, "D"}, {Act::Click, "D"}},
     "D",
     "D+ D- D+"},
    {"DoubleClickFlipsTwiceAndEndsWhereItStarted", {{Act::DoubleClick, "D"}}, "", "D+ D-"},
    {"AllowAllUpGroupLetsAllBeUp",
     {{Act::Click, "E"}, {Act::Click, "F"}, {Act::Click, "F"}},
     "",
     "E+ F+ F-"},

    // Only the left button, pressed and released over the button, is a press.
    {"ReleaseOutsideIsNoPress", {{Act::ReleaseOutside, "A"}, {Act::ReleaseOutside, "D"}}, "", ""},
    {"ReleaseOutsideLeavesTheLatchedButtonDown",
     {{Act::Click, "D"}, {Act::ReleaseOutside, "D"}},
     "D",
     "D+"},
    {"RightAndMiddleButtonsDoNothing",
     {{Act::RightClick, "A"}, {Act::MiddleClick, "A"}, {Act::RightClick, "D"}},
     "",
     ""},
    {"DraggedOffAndBackIsAPress", {{Act::LeaveAndReturn, "C"}}, "C", "C+"},

    // Down from code follows the group rules and runs no action.
    {"DownFromCodeReleasesTheGroupsOther", {{Act::SetDown, "A"}, {Act::SetDown, "C"}}, "C", ""},
    {"RadioLatchRefusesReleaseFromCode",
     {{Act::SetDown, "B"}, {Act::SetUp, "B"}, {Act::Click, "B"}, {Act::SetUp, "B"}},
     "B",
     "B+"},
    {"AllowAllUpReleasesFromCode",
     {{Act::SetDown, "D"}, {Act::SetDown, "E"}, {Act::SetUp, "D"}},
     "E",
     ""},
    {"PressAfterDownFromCodeFlipsFromThere", {{Act::SetDown, "D"}, {Act::Click, "D"}}, "", "D-"},

    // A button with no group is an ordinary push button.
    {"NoGroupNeverLatches", {{Act::Click, "G"}, {Act::SetDown, "G"}}, "", "G-"},
};

INSTANTIATE_TEST_SUITE_P(Table, SpeedButtonGroups, ::testing::ValuesIn(kGroupCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpeedButton, NeverTakesTheFocus) {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(10, 40, 100, 20);
    auto* button = new toolkit::TSpeedButton(&window);
    button->setGeometry(10, 10, 60, 20);
    button->SetGroupIndex(1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    window_input::Click(button);
    window_input::DoubleClick(button);
    EXPECT_TRUE(button->Down());
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

// ---------------------------------------------------------------------------
// Looks

// A button with colours that the style's own shading never produces exactly, and a
// caption drawn without antialiasing, so that caption pixels are exactly its colour.
class SpeedButtonLooks : public ::testing::Test {
protected:
    const QColor kFace{200, 160, 120};
    const QColor kHighlight{250, 240, 140};
    const QColor kCaption{0, 0, 255};

    void SetUp() override {
        QPalette palette = window_.palette();
        palette.setColor(QPalette::Button, kFace);
        palette.setColor(QPalette::Light, kHighlight);
        palette.setColor(QPalette::ButtonText, kCaption);
        window_.setPalette(palette);
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPixelSize(11);
        font.setStyleStrategy(QFont::NoAntialias);
        window_.setFont(font);
        button_ = new toolkit::TSpeedButton(&window_);
        button_->setGeometry(7, 5, 89, 22);
        button_->setText(QStringLiteral("Сундук"));
        button_->SetGroupIndex(4);
        button_->SetAllowAllUp(true);
        window_.resize(120, 40);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    QImage Released() {
        button_->SetDown(false);
        return button_->grab().toImage();
    }
    QImage Latched() {
        button_->SetDown(true);
        return button_->grab().toImage();
    }
    // The button while the mouse holds it, before the release makes it a press.
    QImage Held() {
        window_input::Press(button_);
        const QImage image = button_->grab().toImage();
        window_input::ReleaseAt(WindowOf(button_), QPoint(110, 35));
        return image;
    }

    QRect Face() const {
        const int frame = toolkit::TSpeedButton::kFrameWidth;
        return button_->rect().adjusted(frame, frame, -frame, -frame);
    }

    std::set<std::pair<int, int>> CaptionPixels(const QImage& image, QPoint shift = {}) const {
        std::set<std::pair<int, int>> pixels;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == kCaption)
                    pixels.insert({x - shift.x(), y - shift.y()});
            }
        }
        return pixels;
    }

    // Pixels of the face, caption left out, that have the highlight colour.
    int HighlightPixels(const QImage& image) const {
        int count = 0;
        const QRect face = Face();
        for (int y = face.top(); y <= face.bottom(); ++y) {
            for (int x = face.left(); x <= face.right(); ++x) {
                if (image.pixelColor(x, y) == kHighlight) ++count;
            }
        }
        return count;
    }

    // The frame: the ring of pixels outside the face.
    static std::vector<QRgb> Frame(const QImage& image, const QRect& face) {
        std::vector<QRgb> ring;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!face.contains(x, y)) ring.push_back(image.pixel(x, y));
            }
        }
        return ring;
    }

    QWidget window_;
    toolkit::TSpeedButton* button_ = nullptr;
};

TEST_F(SpeedButtonLooks, LatchedFaceIsAPixelCheckerboardOfFaceAndHighlight) {
    const QImage image = Latched();
    const auto caption = CaptionPixels(image);
    ASSERT_GT(caption.size(), 30u) << "the caption is drawn";
    const QRect face = Face();
    int wrong = 0;
    for (int y = face.top(); y <= face.bottom(); ++y) {
        for (int x = face.left(); x <= face.right(); ++x) {
            if (caption.count({x, y}) != 0) continue;
            const QColor expected = (x % 2 == y % 2) ? kHighlight : kFace;
            if (image.pixelColor(x, y) != expected) {
                if (++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(SpeedButtonLooks, OnlyTheLatchedFaceIsCheckered) {
    EXPECT_EQ(HighlightPixels(Released()), 0);
    EXPECT_EQ(HighlightPixels(Held()), 0) << "held down by the mouse, the face is plain";
    EXPECT_GT(HighlightPixels(Latched()), 500);
    EXPECT_EQ(HighlightPixels(Held()), 0) << "also when the held button is latched";
    EXPECT_TRUE(button_->Down()) << "the press was released off the button";
}

TEST_F(SpeedButtonLooks, CaptionIsCentredWhenReleased) {
    const auto caption = CaptionPixels(Released());
    ASSERT_FALSE(caption.empty());
    const int left = caption.begin()->first;
    int right = left;
    int top = caption.begin()->second;
    int bottom = top;
    for (const auto& [x, y] : caption) {
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // The glyphs' side bearings and the line's descent keep the ink a little off centre.
    const int width = button_->width();
    const int height = button_->height();
    EXPECT_LE(std::abs(left - (width - 1 - right)), 2) << left << ".." << right;
    EXPECT_LE(std::abs(top - (height - 1 - bottom)), 4) << top << ".." << bottom;
}

TEST_F(SpeedButtonLooks, CaptionMovesOnePixelRightAndDownWhileSunken) {
    const auto released = CaptionPixels(Released());
    ASSERT_FALSE(released.empty());
    EXPECT_EQ(CaptionPixels(Held(), {1, 1}), released);
    EXPECT_EQ(CaptionPixels(Latched(), {1, 1}), released);
}

TEST_F(SpeedButtonLooks, FrameSinksWhileHeldAndWhileLatched) {
    const QRect face = Face();
    const auto raised = Frame(Released(), face);
    const auto held = Frame(Held(), face);
    const auto latched = Frame(Latched(), face);
    EXPECT_NE(held, raised);
    EXPECT_EQ(latched, held);
}

}  // namespace

namespace {

// The mean grey level (0 to 255) of a line of pixels.
double MeanLevel(const QImage& image, QPoint from, QPoint to) {
    double sum = 0;
    int count = 0;
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()),
                      (to.y() > from.y()) - (to.y() < from.y()));
    for (QPoint p = from;; p += step) {
        sum += qGray(image.pixel(p));
        ++count;
        if (p == to) break;
    }
    return sum / count;
}

struct Edges {
    double Top, Left, Bottom, Right;
};

// The edges just inside a button's outline, where a raised button is lit along the
// top and the left and a sunken one along the bottom and the right.
Edges EdgesOf(const QImage& image) {
    const int r = image.width() - 2;
    const int b = image.height() - 2;
    return {MeanLevel(image, {2, 1}, {r - 1, 1}), MeanLevel(image, {1, 2}, {1, b - 1}),
            MeanLevel(image, {2, b}, {r - 1, b}), MeanLevel(image, {r, 2}, {r, b - 1})};
}

// Under the program's own palette and style a latched button must stand out from a
// released one at a glance: its edge is sunken, shadow above and left, light below
// and right, tens of levels away from the released button's lit top and left, where
// a style's own sunken shading differs by a few.
TEST(SpeedButtonEdges, ALatchedButtonIsSunkenWhereAReleasedOneIsRaised) {
    QWidget window;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    window.setFont(font);
    toolkit::TSpeedButton released(&window);
    toolkit::TSpeedButton latched(&window);
    for (toolkit::TSpeedButton* button : {&released, &latched}) {
        button->SetAllowAllUp(true);
        button->setText(QStringLiteral("Сундук"));
    }
    released.SetGroupIndex(4);
    latched.SetGroupIndex(5);
    released.setGeometry(0, 0, 89, 22);
    latched.setGeometry(0, 24, 89, 22);
    latched.SetDown(true);
    window.resize(100, 50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const Edges up = EdgesOf(released.grab().toImage());
    const Edges down = EdgesOf(latched.grab().toImage());
    constexpr double kClearly = 50;
    EXPECT_GE(up.Top - down.Top, kClearly) << up.Top << " released, " << down.Top << " latched";
    EXPECT_GE(up.Left - down.Left, kClearly) << up.Left << " released, " << down.Left << " latched";
    // The latched button is lit from below and the right, the released one is not.
    EXPECT_GE(down.Bottom - down.Top, kClearly)
        << down.Bottom << " below, " << down.Top << " above";
    EXPECT_GE(down.Right - down.Left, kClearly) << down.Right << " right, " << down.Left << " left";
    EXPECT_LE(up.Bottom - up.Top, 0) << up.Bottom << " below, " << up.Top << " above";
    EXPECT_GE(down.Bottom, up.Bottom);
    EXPECT_GE(down.Right, up.Right);
}

}  // namespace
