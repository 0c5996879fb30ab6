// The system colours are the desktop's colour scheme, which reaches a Qt program as
// its palette. Each one is the role the scheme gives the same job:
// - button face: the colour windows and dialogs are filled with (Window), since the
//   program's windows are in the button face colour and a control in it must sit
//   unseen on its window; schemes such as Breeze give buttons a face of their own;
// - button shadow: the edges turned away from the light (Dark); Shadow is the far
//   darker outer line of a deep bevel, the desktop's "dark shadow";
// - button highlight: the edges facing the light (Light), not the softer Midlight;
// - window text: text on a window (WindowText), not the caption of a button.

#include "toolkit/drawing/system_colours.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "scene/colour.h"
#include "tests/support/qt_printers.h"
#include "tests/support/windows_test.h"
#include "toolkit/drawing/water_panel.h"

namespace {

// A dark scheme in which every role has a colour of its own, so that a colour taken
// from a neighbouring role shows.
QPalette DarkScheme() {
    QPalette dark;
    const auto set = [&](QPalette::ColorRole role, QRgb rgb) {
        dark.setColor(QPalette::All, role, QColor(rgb));
    };
    set(QPalette::Window, 0x202326);
    set(QPalette::Button, 0x292c30);
    set(QPalette::Light, 0x40464c);
    set(QPalette::Midlight, 0x363a3f);
    set(QPalette::Mid, 0x1f2124);
    set(QPalette::Dark, 0x141618);
    set(QPalette::Shadow, 0x050506);
    set(QPalette::WindowText, 0xfcfcfc);
    set(QPalette::ButtonText, 0xe8e6e3);
    set(QPalette::Text, 0xf0f0f0);
    set(QPalette::Base, 0x141618);
    set(QPalette::Highlight, 0x3daee9);
    set(QPalette::HighlightedText, 0xfcfcfd);
    return dark;
}

struct Scheme {
    std::string Name;
    QPalette (*Palette)();
    friend void PrintTo(const Scheme& s, std::ostream* os) { *os << s.Name; }
};

struct SystemColour {
    const char* Name;
    scene::TColor Colour;
    QPalette::ColorRole Role;
    QPalette::ColorRole Neighbour;  // the role it could be mistaken for
};

constexpr SystemColour kSystemColours[] = {
    {"ButtonFace", scene::clBtnFace, QPalette::Window, QPalette::Button},
    {"ButtonShadow", scene::clBtnShadow, QPalette::Dark, QPalette::Shadow},
    {"ButtonHighlight", scene::clBtnHighlight, QPalette::Light, QPalette::Midlight},
    {"WindowText", scene::clWindowText, QPalette::WindowText, QPalette::ButtonText},
};

// The default scheme is Qt's own, read once the application exists.
const Scheme kSchemes[] = {{"DefaultScheme", [] { return QApplication::palette(); }},
                           {"DarkScheme", DarkScheme}};

class SystemColours : public testing::TestWithParam<Scheme> {};

TEST_P(SystemColours, AreTheSchemesColoursForTheirRoles) {
    const QPalette palette = GetParam().Palette();
    for (const SystemColour& c : kSystemColours) {
        EXPECT_EQ(toolkit::ToQColor(c.Colour, palette), palette.color(QPalette::Active, c.Role))
            << c.Name;
    }
}

// The dark scheme tells each role from the one it could be mistaken for.
TEST(DarkSchemeForSystemColours, GivesNeighbouringRolesDifferentColours) {
    const QPalette dark = DarkScheme();
    for (const SystemColour& c : kSystemColours) {
        EXPECT_NE(dark.color(c.Role), dark.color(c.Neighbour)) << c.Name;
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, SystemColours, testing::ValuesIn(kSchemes),
                         [](const auto& info) { return info.param.Name; });

// What the user sees under each scheme: the water panel's raised frame in the scheme's
// light and dark edges, and water in the button face colour the colour of the window
// around the panel, which Qt paints itself.
class SchemeOnScreen : public WindowsTest, public testing::WithParamInterface<Scheme> {
protected:
    void SetUp() override {
        scheme_ = GetParam().Palette();
        QApplication::setPalette(scheme_);
        WindowsTest::SetUp();
        panel_ = windows.form1->findChild<toolkit::WaterPanel*>(QStringLiteral("Panel1"));
        ASSERT_NE(panel_, nullptr);
    }
    void TearDown() override { QApplication::setPalette(previous_); }

    QColor Role(QPalette::ColorRole role) const {
        return QColor(scheme_.color(QPalette::Active, role).rgb());
    }

    QPalette previous_ = QApplication::palette();
    QPalette scheme_;
    toolkit::WaterPanel* panel_ = nullptr;
};

TEST_P(SchemeOnScreen, PanelFrameAndButtonFaceWaterTakeTheSchemesColours) {
    Scene().Panel1.SetColor(scene::clBtnFace);
    const QImage window = Form1().grab().toImage();
    const QPoint panel = panel_->mapTo(&Form1(), QPoint(0, 0));
    const auto at = [&](int x, int y) { return QColor(window.pixel(panel + QPoint(x, y))); };
    const int right = panel_->width() - 1;
    EXPECT_EQ(at(300, 0), Role(QPalette::Light)) << "top edge";
    EXPECT_EQ(at(0, 100), Role(QPalette::Light)) << "left edge";
    EXPECT_EQ(at(right, 100), Role(QPalette::Dark)) << "right edge";
    EXPECT_EQ(at(right, 0), Role(QPalette::Dark)) << "top right corner";
    EXPECT_EQ(at(400, 100), Role(QPalette::Window)) << "water";
    EXPECT_EQ(at(400, 100), at(right + 3, 300)) << "water against the window beside the panel";
}

INSTANTIATE_TEST_SUITE_P(Schemes, SchemeOnScreen, testing::ValuesIn(kSchemes),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
