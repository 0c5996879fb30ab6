#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "aquarium.h"

namespace scene {

// The four options a user can change. There is no settings record: applying a row
// writes into the scene, and reading back inspects the same values. Rows are
// indexed 0 to 2; any other index applies nothing.

struct FishKind {
    TColor Body, Eye, Tail, Fin;
};

inline constexpr std::array<FishKind, 3> kFishKinds{{
    {clYellow, clBlue, clRed, clRed},       // goldfish
    {clGray, clBlack, clSilver, clSilver},  // crucian carp
    {clBlue, clGreen, clAqua, clAqua},      // blue fish
}};
inline constexpr std::array<TColor, 3> kWaterColors{clNavy, clAqua, clBlue};
inline constexpr std::array<std::uint32_t, 3> kSpeedIntervals{50, 100, 150};

void ApplyFishKind(Aquarium& aquarium, int row);
void ApplyWaterColor(Aquarium& aquarium, int row);
// Sets the clock's interval and nothing else: it neither starts nor stops the clock,
// and a running clock starts its period afresh with the new interval.
void ApplySpeed(Aquarium& aquarium, int row);

// The row the scene matches, or nothing: a caller then leaves its control as it was.
std::optional<int> ReadFishKind(const Aquarium& aquarium);  // by the body's colour alone
std::optional<int> ReadWaterColor(const Aquarium& aquarium);
std::optional<int> ReadSpeed(const Aquarium& aquarium);

enum class DisplayGroup { Chest, Bubbles, Pebbles };

// An element of the aquarium named by its member, so that one list holds shapes and
// the label alike.
using ElementOf = TElement& (*)(Aquarium&);
template <auto Member>
TElement& ElementAt(Aquarium& aquarium) {
    return aquarium.*Member;
}

struct DisplayGroupRow {
    DisplayGroup Group;
    std::vector<ElementOf> Members;  // in the order they are shown or hidden
    TShape Aquarium::*Indicator;     // the member whose Visible says whether the group shows
};

inline const std::array<DisplayGroupRow, 3> kDisplayGroups{{
    {DisplayGroup::Chest,
     {&ElementAt<&Aquarium::Shape16>, &ElementAt<&Aquarium::Label1>},
     &Aquarium::Shape16},
    {DisplayGroup::Bubbles,
     {&ElementAt<&Aquarium::Shape6>, &ElementAt<&Aquarium::Shape7>, &ElementAt<&Aquarium::Shape8>,
      &ElementAt<&Aquarium::Shape9>, &ElementAt<&Aquarium::Shape10>, &ElementAt<&Aquarium::Shape11>,
      &ElementAt<&Aquarium::Shape12>},
     &Aquarium::Shape6},
    {DisplayGroup::Pebbles,
     {&ElementAt<&Aquarium::Shape13>, &ElementAt<&Aquarium::Shape14>,
      &ElementAt<&Aquarium::Shape15>},
     &Aquarium::Shape15},
}};

// The group's members in the order they are shown or hidden.
std::vector<TElement*> GroupMembers(Aquarium& aquarium, DisplayGroup group);
void ShowGroup(Aquarium& aquarium, DisplayGroup group, bool shown);
bool GroupShown(const Aquarium& aquarium, DisplayGroup group);

}  // namespace scene
