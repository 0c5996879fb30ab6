#include "aquarium.h"

namespace scene {

Aquarium::Aquarium(TimerService& timers) : Timer1(timers) {
    Panel1.SetBounds(kPanelLayout);
    Panel1.SetColor(clNavy);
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
    Panel1.SetColor(clNavy);
    Panel1.SetBounds(kPanelLayout);

    Shape1.SetLeft(232);
    Shape1.SetTop(184);
    Shape1.SetBrushColor(clYellow);

    Shape3.SetLeft(Shape1.Left() + kTailOffsetX);
    Shape3.SetTop(Shape1.Top() + kTailOffsetY);
    Shape3.SetBrushColor(clRed);

    Shape2.SetLeft(Shape1.Left() + kEyeOffsetX);
    Shape2.SetTop(Shape1.Top() + kEyeOffsetY);
    Shape2.SetBrushColor(clBlue);

    Shape4.SetLeft(Shape1.Left() + kFinOffsetX);
    Shape4.SetTop(Shape1.Top() + kFinOffsetY);
    Shape4.SetBrushColor(clRed);

    Shape16.SetLeft(216);
    Shape16.SetTop(336);
    Shape16.SetBrushColor(clMaroon);

    Label1.SetLeft(Shape16.Left() + kLabelOffsetX);
    Label1.SetTop(Shape16.Top() + kLabelOffsetY);
}

}  // namespace scene
