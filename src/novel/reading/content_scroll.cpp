/*
 * Converts between a stored scroll fraction and a line, and works out what a key does to both.
 * Nothing is kept here: the caller derives the scroll range from the line count and the visible
 * rows, turns its fraction into a line, and passes line and range to the key handler. Sizes are
 * unsigned, so each subtraction is guarded by a comparison.
 */
#include "novel/reading/content_scroll.h"

#include <cmath>
#include <limits>

namespace scrivly {

namespace {

constexpr std::size_t kPageLines = 5;

}  // namespace

std::size_t content_inner_width(std::uint16_t width) { return width < 2 ? 0 : width - 2u; }

std::size_t content_text_rows(std::uint16_t height) { return height < 3 ? 0 : height - 3u; }

std::size_t content_scroll_range(std::size_t line_count, std::size_t text_rows) {
  return line_count > text_rows ? line_count - text_rows : 0;
}

std::size_t content_scroll_line(double fraction, std::size_t scroll_range) {
  const double thousandths = std::round(fraction * static_cast<double>(scroll_range) * 1000.0);
  // Written as a negation so that NaN, which fails every ordering comparison, also ends up here.
  if (!(thousandths > 0)) return 0;
  // The maximum rounds up to 2^64 as a double, so the test must be >=; casting a value that large
  // would be undefined.
  constexpr double kLargest = static_cast<double>(std::numeric_limits<std::uint64_t>::max());
  const std::uint64_t whole = thousandths >= kLargest ? std::numeric_limits<std::uint64_t>::max()
                                                      : static_cast<std::uint64_t>(thousandths);
  const std::uint64_t line = whole / 1000;
  return line > scroll_range ? scroll_range : static_cast<std::size_t>(line);
}

double content_scroll_fraction(std::size_t line, std::size_t scroll_range) {
  if (scroll_range == 0) return 0.0;
  return static_cast<double>(line) / static_cast<double>(scroll_range);
}

ScrollOutcome scroll_by_key(ScrollKey key, std::size_t line, std::size_t scroll_range) {
  ScrollOutcome outcome{line, std::nullopt, ScrollOutcome::Chapter::Stay};
  auto move_to = [&](std::size_t to) {
    outcome.line = to;
    outcome.fraction = content_scroll_fraction(to, scroll_range);
  };
  switch (key) {
    case ScrollKey::Up:
      // When the whole text fits, the range is 0 and both Up and Down ask for a chapter at once.
      // In that case the line stays and no fraction is set.
      if (line == 0) outcome.chapter = ScrollOutcome::Chapter::Previous;
      else move_to(line - 1);
      break;
    case ScrollKey::Down:
      if (line >= scroll_range) outcome.chapter = ScrollOutcome::Chapter::Next;
      else move_to(line + 1);
      break;
    case ScrollKey::PageUp: move_to(line > kPageLines ? line - kPageLines : 0); break;
    case ScrollKey::PageDown: move_to(line + kPageLines < scroll_range ? line + kPageLines : scroll_range); break;
    case ScrollKey::Home:
      outcome.line = 0;
      outcome.fraction = 0.0;
      break;
    case ScrollKey::End:
      outcome.line = scroll_range;
      // Set directly, because the division helper gives 0.0 for a range of 0.
      outcome.fraction = 1.0;
      break;
  }
  return outcome;
}

}  // namespace scrivly
