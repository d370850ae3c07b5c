#pragma once
// One terminal cell. `symbol` is one grapheme cluster (held inline by the string's small buffer
// for every ordinary cluster, so cells do not allocate). A wide character occupies its cell and
// the next one; that next cell is a continuation: `skip` set, empty symbol, never written out.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/widgets/style.h"

namespace scrivly::widgets {

struct Cell {
  std::string symbol = " ";
  Color fg = Color::Reset;
  Color bg = Color::Reset;
  Color underline_color = Color::Reset;
  Modifier modifier;
  bool skip = false;

  Cell& set_symbol(std::string_view s) {
    // A symbol of the same length (a redraw, an ASCII cell over a blank) is copied in place.
    if (s.size() == symbol.size() && s.size() <= 4) {
      for (std::size_t i = 0; i < s.size(); ++i) symbol[i] = s[i];
    } else {
      symbol.assign(s);
    }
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
    symbol.resize(1);
    symbol[0] = ' ';
    fg = bg = underline_color = Color::Reset;
    modifier = Modifier::NONE;
    skip = false;
  }

  // Cheap fields first: frames are mostly compared cell by cell. Symbols of up to four bytes
  // (every character of the Basic Multilingual Plane and most others) are compared as one word.
  friend bool operator==(const Cell& a, const Cell& b) {
    if (!(a.fg == b.fg && a.bg == b.bg && a.underline_color == b.underline_color && a.modifier == b.modifier &&
          a.skip == b.skip))
      return false;
    const std::size_t n = a.symbol.size();
    if (n != b.symbol.size()) return false;
    if (n == 1) return a.symbol[0] == b.symbol[0];
    if (n > 4) return a.symbol == b.symbol;
    return first_bytes(a.symbol, n) == first_bytes(b.symbol, n);
  }

 private:
  // The first n (at most 4) bytes of s as a word, the bytes past them zero. A string's buffer
  // always holds at least 16 bytes, so the four-byte read stays inside it.
  static std::uint32_t first_bytes(const std::string& s, std::size_t n) {
    std::uint32_t word = 0;
    std::memcpy(&word, s.data(), 4);
    if (n == 4) return word;
    const std::uint32_t keep = (std::uint32_t{1} << (8 * n)) - 1;
    return std::endian::native == std::endian::little ? word & keep : word & ~(~std::uint32_t{0} >> (8 * n));
  }
};

}  // namespace scrivly::widgets
