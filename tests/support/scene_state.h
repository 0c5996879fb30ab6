/*
 * Takes a snapshot of an aquarium's colours, interval, visibility and left positions, so that a
 * test can compare two moments with == and get a readable message. Tops, sizes and captions are
 * not held, so changes to them go unnoticed.
 */
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "scene/aquarium.h"

// Everything the user's actions may change in a scene, to compare it before and after.
struct SceneState {
    scene::TColor body, eye, tail, fin, water;
    std::uint32_t interval;
    // Keyed by name, so elements that share a name would overwrite each other.
    std::map<std::string, bool> visible;  // by element name
    std::map<std::string, int> lefts;

    bool operator==(const SceneState&) const = default;
};

inline SceneState StateOf(const scene::Aquarium& a) {
    SceneState s{a.Shape1.BrushColor(),
                 a.Shape2.BrushColor(),
                 a.Shape3.BrushColor(),
                 a.Shape4.BrushColor(),
                 a.Panel1.Color(),
                 a.Timer1.Interval(),
                 {},
                 {}};
    // Goes through the panel's own list, so an element added to it is covered without a change
    // here.
    for (const scene::TElement* element : a.Panel1.Elements()) {
        s.visible[element->Name()] = element->Visible();
        s.lefts[element->Name()] = element->Left();
    }
    return s;
}

inline void PrintTo(const SceneState& s, std::ostream* os) {
    *os << std::hex << "{body " << s.body << ", eye " << s.eye << ", tail " << s.tail << ", fin "
        << s.fin << ", water " << s.water << std::dec << ", interval " << s.interval << ", hidden:";
    // Lists only the hidden elements, to keep the message short.
    for (const auto& [name, shown] : s.visible) {
        if (!shown) *os << ' ' << name;
    }
    *os << ", body at " << s.lefts.at("Shape1") << '}';
}
