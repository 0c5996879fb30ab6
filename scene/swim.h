#pragma once

#include "aquarium.h"

namespace scene {

// How far the fish swims left on each tick.
inline constexpr int kSwimStep = 10;

// One tick: the fish moves one step left, or, once its tail has left the water
// on the left, re-enters just beyond the right edge of the panel.
void SwimTick(Aquarium& aquarium);

}  // namespace scene
