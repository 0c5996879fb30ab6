#pragma once

#include <algorithm>

namespace scene {

// A half-open box: columns Left .. Left + Width - 1, rows Top .. Top + Height - 1.
struct Rect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    constexpr int Right() const { return Left + Width; }   // one past the last column
    constexpr int Bottom() const { return Top + Height; }  // one past the last row
    constexpr bool IsEmpty() const { return Width <= 0 || Height <= 0; }
    constexpr long long Area() const {
        return IsEmpty() ? 0 : static_cast<long long>(Width) * Height;
    }

    constexpr bool Contains(int x, int y) const {
        return x >= Left && x < Right() && y >= Top && y < Bottom();
    }
    constexpr bool Intersects(const Rect& o) const { return !Intersected(o).IsEmpty(); }

    constexpr Rect Intersected(const Rect& o) const {
        const int l = std::max(Left, o.Left);
        const int t = std::max(Top, o.Top);
        const int r = std::min(Right(), o.Right());
        const int b = std::min(Bottom(), o.Bottom());
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }

    // The smallest box holding both; an empty box adds nothing.
    constexpr Rect United(const Rect& o) const {
        if (IsEmpty()) return o;
        if (o.IsEmpty()) return *this;
        const int l = std::min(Left, o.Left);
        const int t = std::min(Top, o.Top);
        return {l, t, std::max(Right(), o.Right()) - l, std::max(Bottom(), o.Bottom()) - t};
    }

    constexpr Rect Translated(int dx, int dy) const { return {Left + dx, Top + dy, Width, Height}; }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace scene
