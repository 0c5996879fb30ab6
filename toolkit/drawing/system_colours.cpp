#include "toolkit/drawing/system_colours.h"

#include <array>
#include <utility>

namespace toolkit {
namespace {

struct SystemColour {
    int Index;
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// The desktop's colour indices the program can meet, and the palette role that plays each.
constexpr std::array kSystemColours{
    SystemColour{0x05, QPalette::Active, QPalette::Base},        // window
    SystemColour{0x08, QPalette::Active, QPalette::WindowText},  // window text
    SystemColour{0x0D, QPalette::Active, QPalette::Highlight},   // selection
    SystemColour{0x0E, QPalette::Active, QPalette::HighlightedText},
    SystemColour{0x0F, QPalette::Active, QPalette::Window},  // button face, which windows are in
    SystemColour{0x10, QPalette::Active, QPalette::Dark},    // button shadow
    SystemColour{0x11, QPalette::Disabled, QPalette::Text},  // grey text
    SystemColour{0x12, QPalette::Active, QPalette::ButtonText},
    SystemColour{0x14, QPalette::Active, QPalette::Light},     // button highlight
    SystemColour{0x15, QPalette::Active, QPalette::Shadow},    // dark 3D shadow
    SystemColour{0x16, QPalette::Active, QPalette::Midlight},  // 3D light
    SystemColour{0x17, QPalette::Active, QPalette::ToolTipText},
    SystemColour{0x18, QPalette::Active, QPalette::ToolTipBase},
};

const QColor& PaletteColour(int index, const QPalette& palette) {
    for (const SystemColour& entry : kSystemColours) {
        if (entry.Index == index) return palette.color(entry.Group, entry.Role);
    }
    return palette.color(QPalette::Active, QPalette::WindowText);
}

}  // namespace

QRgb ToQRgb(scene::TColor color, const QPalette& palette) {
    if (!scene::IsSystemColor(color)) {
        return qRgb(scene::RedOf(color), scene::GreenOf(color), scene::BlueOf(color));
    }
    return PaletteColour(scene::SystemColorIndex(color), palette).rgb();
}

QColor ToQColor(scene::TColor color, const QPalette& palette) {
    if (!scene::IsSystemColor(color)) {
        return QColor(scene::RedOf(color), scene::GreenOf(color), scene::BlueOf(color));
    }
    return PaletteColour(scene::SystemColorIndex(color), palette);
}

}  // namespace toolkit
