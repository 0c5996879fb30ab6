#include "options.h"

#include <algorithm>

namespace scene {
namespace {

bool IsRow(int row) {
    return row >= 0 && row < 3;
}

template <typename T, std::size_t N>
std::optional<int> RowOf(const std::array<T, N>& table, T value) {
    const auto it = std::find(table.begin(), table.end(), value);
    if (it == table.end()) return std::nullopt;
    return static_cast<int>(it - table.begin());
}

}  // namespace

void ApplyFishKind(Aquarium& a, int row) {
    if (!IsRow(row)) return;
    const FishKind& kind = kFishKinds[static_cast<std::size_t>(row)];
    a.Shape1.SetBrushColor(kind.Body);
    a.Shape2.SetBrushColor(kind.Eye);
    a.Shape3.SetBrushColor(kind.Tail);
    a.Shape4.SetBrushColor(kind.Fin);
}

void ApplyWaterColor(Aquarium& a, int row) {
    if (IsRow(row)) a.Panel1.SetColor(kWaterColors[static_cast<std::size_t>(row)]);
}

void ApplySpeed(Aquarium& a, int row) {
    if (IsRow(row)) a.Timer1.SetInterval(kSpeedIntervals[static_cast<std::size_t>(row)]);
}

std::optional<int> ReadFishKind(const Aquarium& a) {
    const auto it = std::find_if(kFishKinds.begin(), kFishKinds.end(), [&](const FishKind& k) {
        return k.Body == a.Shape1.BrushColor();
    });
    if (it == kFishKinds.end()) return std::nullopt;
    return static_cast<int>(it - kFishKinds.begin());
}

std::optional<int> ReadWaterColor(const Aquarium& a) {
    return RowOf(kWaterColors, a.Panel1.Color());
}

std::optional<int> ReadSpeed(const Aquarium& a) {
    return RowOf(kSpeedIntervals, a.Timer1.Interval());
}

std::vector<TElement*> GroupMembers(Aquarium& a, DisplayGroup group) {
    switch (group) {
        case DisplayGroup::Chest:
            return {&a.Shape16, &a.Label1};
        case DisplayGroup::Bubbles:
            return {&a.Shape6, &a.Shape7, &a.Shape8, &a.Shape9, &a.Shape10, &a.Shape11, &a.Shape12};
        case DisplayGroup::Pebbles:
            return {&a.Shape13, &a.Shape14, &a.Shape15};
    }
    return {};
}

void ShowGroup(Aquarium& a, DisplayGroup group, bool shown) {
    for (TElement* member : GroupMembers(a, group)) member->SetVisible(shown);
}

bool GroupShown(const Aquarium& a, DisplayGroup group) {
    switch (group) {
        case DisplayGroup::Chest:
            return a.Shape16.Visible();
        case DisplayGroup::Bubbles:
            return a.Shape6.Visible();
        case DisplayGroup::Pebbles:
            return a.Shape15.Visible();
    }
    return false;
}

}  // namespace scene
