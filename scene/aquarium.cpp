/*
 * Builds the water scene from kShapeLayout and returns its fish and chest to their starting
 * places. The constructor gives each shape its box, type and colour before handing it to the
 * panel. FormCreate later works on those same elements: it moves and recolours them, but leaves
 * shape sizes and visibility as they are.
 */
#include "aquarium.h"

#include <algorithm>

namespace scene {
namespace {

// The result of the search is dereferenced untested, so `member` must have a row in kShapeLayout.
const ShapeRow& LayoutOf(TShape Aquarium::*member) {
    return *std::find_if(kShapeLayout.begin(), kShapeLayout.end(),
                         [member](const ShapeRow& row) { return row.Member == member; });
}

// Puts `shape` at `left`, `top` in the colour the layout gives it.
void PlaceInLayoutColour(TShape& shape, TShape Aquarium::*member, int left, int top) {
    shape.SetLeft(left);
    shape.SetTop(top);
    shape.SetBrushColor(LayoutOf(member).Color);
}

}  // namespace

Aquarium::Aquarium(TimerService& timers) : Timer1(timers) {
    Panel1.SetBounds(kPanelLayout);
    Panel1.SetColor(kPanelColor);
    for (const ShapeRow& row : kShapeLayout) {
        TShape& shape = this->*row.Member;
        shape.SetBounds(row.Box);
        shape.SetShape(row.Type);
        shape.SetBrushColor(row.Color);
        Panel1.Add(shape);
    }
    Label1.SetCaption(kLabelCaption);
    Label1.SetBounds(kLabelLayout);
    Label1.SetColor(clMaroon);
    Label1.SetFont(kLabelFont);
    Panel1.Add(Label1);
}

void Aquarium::FormCreate() {
    Panel1.SetColor(kPanelColor);
    Panel1.SetBounds(kPanelLayout);

    const Rect& body = LayoutOf(&Aquarium::Shape1).Box;
    PlaceInLayoutColour(Shape1, &Aquarium::Shape1, body.Left, body.Top);
    // Tail, eye and fin are placed from the body's position, so the body must be placed first: 232
    // + 72 puts the tail at 304, its column in the layout.
    PlaceInLayoutColour(Shape3, &Aquarium::Shape3, Shape1.Left() + kTailOffsetX,
                        Shape1.Top() + kTailOffsetY);
    PlaceInLayoutColour(Shape2, &Aquarium::Shape2, Shape1.Left() + kEyeOffsetX,
                        Shape1.Top() + kEyeOffsetY);
    PlaceInLayoutColour(Shape4, &Aquarium::Shape4, Shape1.Left() + kFinOffsetX,
                        Shape1.Top() + kFinOffsetY);

    const Rect& chest = LayoutOf(&Aquarium::Shape16).Box;
    PlaceInLayoutColour(Shape16, &Aquarium::Shape16, chest.Left, chest.Top);
    Label1.SetLeft(Shape16.Left() + kLabelOffsetX);
    Label1.SetTop(Shape16.Top() + kLabelOffsetY);
}

}  // namespace scene
