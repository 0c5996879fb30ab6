#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "colour.h"
#include "figure.h"
#include "rect.h"

namespace scene {

struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = -11;  // negative: character height in pixels, as the layouts give it
    TColor Color = clWindowText;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    friend bool operator==(const TFont&, const TFont&) = default;
};

struct Size {
    int Width = 0;
    int Height = 0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

// A shape's figure where it is drawn, for drawing several as one picture.
struct PlacedFigure {
    TShapeType Shape;
    Rect Box;
    TColor Brush;
    friend bool operator==(const PlacedFigure&, const PlacedFigure&) = default;
};

// Where the scene draws. Coordinates are the water panel's; system colours are
// resolved by the canvas when it draws.
class Canvas {
public:
    virtual ~Canvas() = default;
    // Replaces the clip; nothing outside it may change until the next call.
    virtual void SetClip(const Rect& clip) = 0;
    // Until the next SetClip, everything under the clip is this one colour, or of
    // no one colour. Over one colour a canvas may put a figure down as an opaque
    // picture of the figure on that colour, which costs less than laying it over.
    virtual void SetPlainBeneath(std::optional<TColor> /*color*/) {}
    virtual void FillRect(const Rect& box, TColor color) = 0;
    // The figure of a shape of this type in `box` (RasterizeFigure): outline bands
    // in black, the others in `brush`. The same few figures come back paint after
    // paint, so a canvas may keep each one made, or drawn, and copy it.
    virtual void DrawFigure(TShapeType shape, const Rect& box, TColor brush) {
        for (const FigureBand& band : RasterizeFigure(shape, box.Width, box.Height))
            FillRect(band.Box.Translated(box.Left, box.Top), band.Outline ? clBlack : brush);
    }
    // Figures that overlap, each drawn over those before it. A canvas may keep them
    // drawn as one picture and put that down with one call, where laying figures
    // over each other costs a call and a blend for each; where SetPlainBeneath has
    // said that one colour lies under the clip, as an opaque picture on it.
    virtual void DrawFigures(std::span<const PlacedFigure> figures) {
        for (std::size_t i = 0; i < figures.size(); ++i) {
            // Only the first lies on the colour alone; the others lie over it.
            if (i == 1) SetPlainBeneath(std::nullopt);
            DrawFigure(figures[i].Shape, figures[i].Box, figures[i].Brush);
        }
    }
    // One line, left-aligned at (x, y), no background. "&" underlines the next
    // letter and is not shown; "&&" shows one "&".
    virtual void DrawText(int x, int y, std::string_view caption, const TFont& font) = 0;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width of the caption on one line and one line height of the font.
    virtual Size TextExtent(std::string_view caption, const TFont& font) const = 0;
};

}  // namespace scene
