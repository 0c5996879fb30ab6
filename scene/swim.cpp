/*
 * Moves the four shapes one step left, or back to the right edge, in one batch so their marks go
 * out together.
 */
#include "swim.h"

namespace scene {

void SwimTick(Aquarium& a) {
    const TPanel::MarkBatch batch(a.Panel1);
    const bool tailStillInside = a.Shape3.Left() > -a.Shape3.Width();
    const int bodyLeft = tailStillInside ? a.Shape1.Left() - kSwimStep : a.Panel1.Width();
    a.Shape1.SetLeft(bodyLeft);
    a.Shape3.SetLeft(bodyLeft + kTailOffsetX);
    a.Shape2.SetLeft(bodyLeft + kEyeOffsetX);
    a.Shape4.SetLeft(bodyLeft + kFinOffsetX);
}

}  // namespace scene
