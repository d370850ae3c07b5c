#pragma once
// The 8x8 font of BigText: one byte per row, top row first, the highest bit the leftmost pixel.

#include <array>
#include <cstdint>

namespace scrivly::widgets {

using Glyph = std::array<std::uint8_t, 8>;

// The glyph of a printable ASCII character; any other character is blank.
const Glyph& glyph_for(char32_t c);

}  // namespace scrivly::widgets
