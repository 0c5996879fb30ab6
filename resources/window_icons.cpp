/*
 * Serves the window icon from the compiled word table: the drawn picture is a view into it, and
 * the property is a copy of it followed by enlargements of that picture. The length count and the
 * writer must agree on each entry's layout.
 */
#include "resources/window_icons.h"

#include <algorithm>

#include "resources/window_icon_tables.h"

namespace resources {

using window_icon_tables::Compiled;
using window_icon_tables::PictureEntry;
using window_icon_tables::ScalesAtRunTime;

Picture DrawnWindowIcon() {
    // The entry's first word, its width, serves as height too; the pixels start two words on.
    const std::uint32_t side = Compiled()[PictureEntry()];
    return {static_cast<int>(side), static_cast<int>(side),
            Compiled().subspan(PictureEntry() + 2, side * side)};
}

std::size_t WindowIconPropertySize() {
    const std::size_t side = Compiled()[PictureEntry()];
    std::size_t words = Compiled().size();
    // For a 32-pixel side, scale 2 adds 2 + 64 * 64 = 4098 words.
    for (const std::size_t scale : ScalesAtRunTime()) words += 2 + side * scale * side * scale;
    return words;
}

void WriteWindowIconProperty(std::span<std::uint32_t> property) {
    const std::span<const std::uint32_t> compiled = Compiled();
    const std::uint32_t side = compiled[PictureEntry()];
    const std::uint32_t* picture = compiled.data() + PictureEntry() + 2;
    std::uint32_t* out = std::copy(compiled.begin(), compiled.end(), property.data());
    for (const std::uint32_t scale : ScalesAtRunTime()) {
        const std::uint32_t size = side * scale;
        *out++ = size;
        *out++ = size;
        for (std::uint32_t y = 0; y < side; ++y) {
            // One row of the picture widened, then copied down for the rest of its square.
            std::uint32_t* row = out;
            for (std::uint32_t x = 0; x < side; ++x) {
                out = std::fill_n(out, scale, picture[y * side + x]);
            }
            // Counts from 1 because the widened row is already the first copy; scale 3 adds two.
            for (std::uint32_t copy = 1; copy < scale; ++copy) out = std::copy_n(row, size, out);
        }
    }
}

}  // namespace resources
