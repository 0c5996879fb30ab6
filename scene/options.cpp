/*
 * Translates between option rows and the live scene, in both directions. The Apply functions look
 * a row up in its table and write the values through the elements' setters; the Read functions
 * search the same table for the value the scene holds now. Display groups work alike, with a list
 * of members to write and one indicator to read.
 */
#include "options.h"

#include <algorithm>
#include <functional>

namespace scene {
namespace {

// The row `row` of `table`, or nothing for an index outside it.
template <typename T, std::size_t N>
const T* RowIn(const std::array<T, N>& table, int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= N) return nullptr;
    return &table[static_cast<std::size_t>(row)];
}

// The index of the first row whose projection is `value`, or nothing.
template <typename T, std::size_t N, typename V, typename Projection = std::identity>
std::optional<int> RowOf(const std::array<T, N>& table, const V& value,
                         Projection projection = {}) {
    // With duplicate values the first row wins, so rows that are to be read back need distinct
    // values. An interval of 100 gives row 1; 75 is in no row and gives nothing.
    const auto it = std::ranges::find(table, value, projection);
    if (it == table.end()) return std::nullopt;
    return static_cast<int>(it - table.begin());
}

// Relies on kDisplayGroups having a row for each DisplayGroup value, since the search result is
// dereferenced without a test.
const DisplayGroupRow& RowOf(DisplayGroup group) {
    return *std::ranges::find(kDisplayGroups, group, &DisplayGroupRow::Group);
}

}  // namespace

void ApplyFishKind(Aquarium& a, int row) {
    const FishKind* kind = RowIn(kFishKinds, row);
    if (kind == nullptr) return;
    a.Shape1.SetBrushColor(kind->Body);
    a.Shape2.SetBrushColor(kind->Eye);
    a.Shape3.SetBrushColor(kind->Tail);
    a.Shape4.SetBrushColor(kind->Fin);
}

void ApplyWaterColor(Aquarium& a, int row) {
    if (const TColor* colour = RowIn(kWaterColors, row)) a.Panel1.SetColor(*colour);
}

void ApplySpeed(Aquarium& a, int row) {
    if (const std::uint32_t* interval = RowIn(kSpeedIntervals, row))
        a.Timer1.SetInterval(*interval);
}

std::optional<int> ReadFishKind(const Aquarium& a) {
    // A grey body gives row 1 whatever colours the eye, tail and fin have.
    return RowOf(kFishKinds, a.Shape1.BrushColor(), &FishKind::Body);
}

std::optional<int> ReadWaterColor(const Aquarium& a) {
    return RowOf(kWaterColors, a.Panel1.Color());
}

std::optional<int> ReadSpeed(const Aquarium& a) {
    return RowOf(kSpeedIntervals, a.Timer1.Interval());
}

// The pointers refer to elements inside `a` and must not outlive it.
std::vector<TElement*> GroupMembers(Aquarium& a, DisplayGroup group) {
    std::vector<TElement*> members;
    for (const ElementOf member : RowOf(group).Members) members.push_back(&member(a));
    return members;
}

void ShowGroup(Aquarium& a, DisplayGroup group, bool shown) {
    for (TElement* member : GroupMembers(a, group)) member->SetVisible(shown);
}

// Asks the indicator alone, Shape15 for the pebbles. Hiding another member by itself does not
// change the answer.
bool GroupShown(const Aquarium& a, DisplayGroup group) {
    return (a.*RowOf(group).Indicator).Visible();
}

}  // namespace scene
