#pragma once
// Wrapping text to a width in display columns.
//
// Lines break where the Unicode line-breaking rules (UAX #14) allow it, so between two Chinese
// characters too, and after the hyphen inside a word. A word wider than the width is broken
// between its grapheme clusters. Each paragraph (text between line feeds) is broken by optimal
// fit: the choice of breaks that keeps the gaps at the ends of lines small and even over the
// whole paragraph, found in time linear in its length for a given width. Spaces where a line
// breaks are dropped; a line keeps the spaces inside it and those that begin a paragraph.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace scrivly::text {

// One wrapped line: the bytes [start, end) of the wrapped text.
struct LineRange {
  std::size_t start = 0;
  std::size_t end = 0;
  friend bool operator==(const LineRange&, const LineRange&) = default;
};

// The lines of `text` wrapped at `width` columns (a width of 0 counts as 1), in order. Every line
// feed ends a line; an empty text gives one empty line.
std::vector<LineRange> wrap_lines(std::string_view text, std::size_t width);

// The wrapped lines joined by line feeds.
std::string fill(std::string_view text, std::size_t width);

namespace detail {
// The line-break action after each byte of `text` (libunibreak's LINEBREAK_* values, as
// set_linebreaks_utf8 gives them for the whole text).
std::vector<char> line_break_opportunities(std::string_view text);
}  // namespace detail

}  // namespace scrivly::text
