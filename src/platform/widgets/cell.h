#pragma once
// One terminal cell. `symbol` is one grapheme cluster (held inline for every ordinary cluster,
// so cells do not allocate, and compared and copied without a call). A wide character occupies
// its cell and the next one; that next cell is a continuation: `skip` set, empty symbol, never
// written out.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/widgets/style.h"
#include "platform/widgets/symbol.h"

namespace scrivly::widgets {

struct Cell {
  Symbol symbol = " ";
  Color fg = Color::Reset;
  Color bg = Color::Reset;
  Color underline_color = Color::Reset;
  Modifier modifier;
  bool skip = false;
  // Fills the last byte, so that a cell has no padding and equal cells are mostly equal bytes.
  std::uint8_t unused = 0;

  Cell& set_symbol(std::string_view s) {
    symbol.assign(s);
    return *this;
  }

  Cell& set_style(const Style& style) {
    if (style.fg) fg = *style.fg;
    if (style.bg) bg = *style.bg;
    if (style.underline_color) underline_color = *style.underline_color;
    modifier = (modifier | style.add_modifier) - style.sub_modifier;
    return *this;
  }

  // The cell's look as a style with every colour set.
  Style style() const { return Style{fg, bg, underline_color, modifier, Modifier::NONE}; }

  // A blank: " ", default colours, no modifiers.
  void reset() {
    symbol.assign_one(' ');
    fg = bg = underline_color = Color::Reset;
    modifier = Modifier::NONE;
    skip = false;
  }

  // Frames are mostly compared cell by cell, and mostly equal: equal bytes first (a symbol on the
  // heap may be equal under another address), then the fields.
  friend bool operator==(const Cell& a, const Cell& b) {
    if (std::memcmp(&a, &b, sizeof(Cell)) == 0) return true;
    return a.fg == b.fg && a.bg == b.bg && a.underline_color == b.underline_color && a.modifier == b.modifier &&
           a.skip == b.skip && a.symbol == b.symbol;
  }
};

static_assert(sizeof(Cell) == sizeof(Symbol) + 3 * sizeof(Color) + sizeof(Modifier) + 2);

}  // namespace scrivly::widgets
