#pragma once
// Breaks styled lines into rows of a given width, grapheme by grapheme. Used by Paragraph.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/widgets/text.h"

namespace scrivly::widgets {

struct StyledGrapheme {
  std::string_view symbol;  // points into the span it came from
  std::uint16_t width = 1;  // 1 or 2
  Style style;              // the line's style with the span's over it
};

// The drawable clusters of a line (controls and zero-width clusters left out; a byte that is not
// UTF-8 becomes U+FFFD), appended to `out`.
void line_graphemes(const Line& line, std::vector<StyledGrapheme>& out);

// One row: the clusters [begin, end) of the line.
struct RowRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  friend bool operator==(const RowRange&, const RowRange&) = default;
};

// Word wrapping at `width` columns: rows break at blanks (space, U+3000) and the blanks where a
// row breaks are dropped, as are blanks ending the line; blanks starting the line are dropped
// when `trim` is set and kept otherwise. A word wider than the row is broken at the row's end.
// Every line gives at least one row (an empty line an empty row); width 0 gives none.
std::vector<RowRange> wrap_words(const std::vector<StyledGrapheme>& g, std::uint16_t width, bool trim);

}  // namespace scrivly::widgets
