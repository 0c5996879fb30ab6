#pragma once

#include <array>

#include "element.h"
#include "panel.h"
#include "swim_clock.h"

namespace scene {

// The water panel of the main window with its seventeen elements and the swim clock.
class Aquarium {
public:
    explicit Aquarium(TimerService& timers);
    Aquarium(const Aquarium&) = delete;
    Aquarium& operator=(const Aquarium&) = delete;

    // Puts the scene into its initial state before the window is first shown.
    void FormCreate();

    TPanel Panel1;
    TShape Shape1{"Shape1"};  // fish body
    TShape Shape2{"Shape2"};  // fish eye
    TShape Shape3{"Shape3"};  // fish tail
    TShape Shape4{"Shape4"};  // fish fin
    TShape Shape5{"Shape5"};  // ground strip
    TShape Shape6{"Shape6"};  // bubbles, Shape6 to Shape12
    TShape Shape7{"Shape7"};
    TShape Shape8{"Shape8"};
    TShape Shape9{"Shape9"};
    TShape Shape10{"Shape10"};
    TShape Shape11{"Shape11"};
    TShape Shape12{"Shape12"};
    TShape Shape13{"Shape13"};  // pebbles, Shape13 to Shape15
    TShape Shape14{"Shape14"};
    TShape Shape15{"Shape15"};
    TShape Shape16{"Shape16"};  // chest
    TLabel Label1{"Label1"};    // chest label
    TTimer Timer1;
};

// Where the eye, tail and fin sit relative to the body, and the label on the chest.
inline constexpr int kEyeOffsetX = 8, kEyeOffsetY = 8;
inline constexpr int kFinOffsetX = 40, kFinOffsetY = 24;
inline constexpr int kTailOffsetX = 72, kTailOffsetY = 8;
inline constexpr int kLabelOffsetX = 32, kLabelOffsetY = 16;

// The layout of the panel's shapes, in drawing order.
struct ShapeRow {
    TShape Aquarium::*Member;
    TShapeType Type;
    Rect Box;
    TColor Color;
};

inline constexpr std::array<ShapeRow, 16> kShapeLayout{{
    {&Aquarium::Shape1, stEllipse, {232, 184, 89, 41}, clYellow},
    {&Aquarium::Shape2, stCircle, {240, 192, 17, 10}, clBlue},
    {&Aquarium::Shape3, stEllipse, {304, 192, 57, 25}, clRed},
    {&Aquarium::Shape4, stEllipse, {272, 208, 17, 33}, clRed},
    {&Aquarium::Shape5, stRectangle, {0, 376, 569, 65}, clOlive},
    {&Aquarium::Shape6, stCircle, {40, 336, 25, 25}, clAqua},
    {&Aquarium::Shape7, stCircle, {48, 304, 65, 25}, clAqua},
    {&Aquarium::Shape8, stCircle, {16, 272, 65, 25}, clAqua},
    {&Aquarium::Shape9, stCircle, {56, 240, 65, 20}, clAqua},
    {&Aquarium::Shape10, stCircle, {24, 184, 65, 20}, clAqua},
    {&Aquarium::Shape11, stCircle, {64, 128, 65, 15}, clAqua},
    {&Aquarium::Shape12, stCircle, {24, 64, 65, 15}, clAqua},
    {&Aquarium::Shape13, stEllipse, {456, 384, 57, 17}, clGray},
    {&Aquarium::Shape14, stEllipse, {312, 408, 65, 17}, clGray},
    {&Aquarium::Shape15, stEllipse, {120, 392, 65, 17}, clGray},
    {&Aquarium::Shape16, stRoundRect, {216, 336, 129, 65}, clMaroon},
}};

inline constexpr Rect kPanelLayout{0, 0, 569, 441};
inline constexpr TColor kPanelColor = clNavy;
inline constexpr Rect kLabelLayout{248, 352, 53, 20};
inline constexpr const char* kLabelCaption = "Сундук";
inline const TFont kLabelFont{"MS Sans Serif", -16, clWindowText};

}  // namespace scene
