/*
 * Draws lines of text as glyphs of 4 by 4 cells. BigText::draw goes over each line twice: first to
 * count the glyphs, which gives the start column, then to draw them through draw_glyph, which
 * packs 2x2 pixels into one quadrant character. Both passes must skip the same graphemes, or the
 * alignment would be off.
 */
#include "platform/widgets/big_text.h"

#include <array>
#include <string_view>

#include "platform/text/width.h"
#include "platform/widgets/big_font.h"

namespace scrivly::widgets {
namespace {

constexpr int kCellsPerGlyph = 4;

// Block elements indexed by the pixels they show: 1 top left, 2 top right, 4 bottom left,
// 8 bottom right.
constexpr std::array<std::string_view, 16> kQuadrants = {
    " ", "▘", "▝", "▀", "▖", "▌", "▞", "▛", "▗", "▚", "▐", "▜", "▄", "▙", "▟", "█",
};

bool pixel(const Glyph& g, int row, int col) { return (g[static_cast<std::size_t>(row)] >> (7 - col)) & 1; }

// The first code point of a cluster when it is ASCII, else 0 (drawn blank).
char32_t ascii_of(std::string_view cluster) {
  // The unsigned cast keeps bytes from 0x80 up from turning negative where char is signed and so
  // passing the ASCII test. The cluster must not be empty.
  auto c = static_cast<unsigned char>(cluster[0]);
  return (cluster.size() == 1 && c < 0x80) ? c : 0;
}

void draw_glyph(const Glyph& g, std::uint32_t x, std::uint32_t y, Rect clip, const Style& style, Buffer& buf) {
  for (int row = 0; row < kCellsPerGlyph; ++row) {
    for (int col = 0; col < kCellsPerGlyph; ++col) {
      std::uint32_t cx = x + static_cast<std::uint32_t>(col), cy = y + static_cast<std::uint32_t>(row);
      // Clipping goes cell by cell, so a glyph can be cut at the right or bottom edge. The top
      // needs no test, since draw starts at the area's first row.
      if (cx >= clip.right() || cy >= clip.bottom() || cx < clip.left()) continue;
      // The shifts give the pixels the weights of kQuadrants: top left and bottom right set make 1
      // + 8 = 9, "▚".
      int index = pixel(g, 2 * row, 2 * col) | pixel(g, 2 * row, 2 * col + 1) << 1 |
                  pixel(g, 2 * row + 1, 2 * col) << 2 | pixel(g, 2 * row + 1, 2 * col + 1) << 3;
      buf.set_string(static_cast<std::uint16_t>(cx), static_cast<std::uint16_t>(cy),
                     kQuadrants[static_cast<std::size_t>(index)], style);
    }
  }
}

}  // namespace

void BigText::draw(Rect area, Buffer& buf) const {
  area = area.intersection(buf.area());
  if (area.is_empty()) return;
  buf.set_style(area, style_);
  std::uint32_t y = area.y;
  for (const Line& line : lines_) {
    if (y >= area.bottom()) break;
    std::size_t glyphs = 0;
    for (const Span& span : line.spans) {
      text::for_each_grapheme(span.content, [&](const text::Grapheme& g) { glyphs += g.control ? 0 : 1; });
    }
    const std::size_t width = glyphs * kCellsPerGlyph;
    const Alignment a = line.alignment.value_or(alignment_);
    std::uint32_t x = area.x;
    // A line that fills or exceeds the area starts at its left edge whatever the alignment. Three
    // glyphs take 12 columns; in an area of 20, the 8 free ones shift the line by 4 when centred
    // and by 8 when right-aligned.
    if (width < area.width) {
      std::size_t free_cols = area.width - width;
      x += static_cast<std::uint32_t>(a == Alignment::Center ? free_cols / 2 : a == Alignment::Right ? free_cols : 0);
    }
    for (const Span& span : line.spans) {
      const Style style = line.style.patch(span.style);
      text::for_each_grapheme(span.content, [&](const text::Grapheme& g) {
        if (g.control) return;
        draw_glyph(glyph_for(ascii_of(g.text)), x, y, area, style, buf);
        x += kCellsPerGlyph;
      });
    }
    y += kCellsPerGlyph;
  }
}

}  // namespace scrivly::widgets
