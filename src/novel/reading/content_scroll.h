#pragma once
// The content pane's scrolling: the scroll fraction (0.0 at the top, 1.0 at the bottom of the
// scroll range) turned into a line and back, and what each scrolling key does.
//
// The scroll range counts the rows the text really has: the pane's height less its two border
// rows and its status bar, so the last line of a chapter can be scrolled into view.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace scrivly {

// The columns inside the border: width − 2, 0 below 2.
std::size_t content_inner_width(std::uint16_t width);
// The rows the text is drawn in: height − 3, 0 below 3.
std::size_t content_text_rows(std::uint16_t height);
// M: the lines that cannot be shown at once (0 when all fit).
std::size_t content_scroll_range(std::size_t line_count, std::size_t text_rows);
// n = ⌊round(f × M × 1000) ÷ 1000⌋, halves away from zero; a negative or non-number fraction
// gives 0, and the line is never past M.
std::size_t content_scroll_line(double fraction, std::size_t scroll_range);
// line ÷ M, and 0 when M is 0 (never a non-number).
double content_scroll_fraction(std::size_t line, std::size_t scroll_range);

enum class ScrollKey { Up, Down, PageUp, PageDown, Home, End };

struct ScrollOutcome {
  enum class Chapter { Stay, Previous, Next };
  std::size_t line = 0;             // the handler's line after the key
  std::optional<double> fraction;   // the fraction to store, when the key sets one
  Chapter chapter = Chapter::Stay;  // Previous comes from scrolling up past the first line
};

// Up at line 0 asks for the previous chapter and Down at line M for the next; PageUp and
// PageDown move 5 lines within 0..M; Home and End go to 0.0 and 1.0.
ScrollOutcome scroll_by_key(ScrollKey key, std::size_t line, std::size_t scroll_range);

}  // namespace scrivly
