#pragma once
// Screen checks for headless component tests: rows compared as text, with the expected and the
// actual rows printed side by side on a failure, and a style check over a region.
//
//   expect_rows(term, 13, {"    本地小说", "    网络小说"});   // rows 13 and 14
//   expect_screen(term, {...});                                  // every row
//   expect_style(term, {36, 13, 8, 1}, theme.selected);          // every cell of the region

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/width.h"
#include "platform/ui/headless.h"
#include "platform/widgets/color.h"
#include "platform/widgets/modifier.h"

namespace scrivly::testing {

namespace detail {

inline std::string padded(const std::string& text, std::size_t width) {
  const std::size_t w = text::display_width(text);
  return text + std::string(w < width ? width - w : 0, ' ');
}

inline std::string modifiers_text(widgets::Modifier m) { return m.empty() ? "none" : widgets::to_string(m); }

}  // namespace detail

// The rows first_row, first_row + 1, ... of the last frame (trailing blanks trimmed) equal
// `expected`.
inline void expect_rows(const ui::HeadlessTerminal& term, std::size_t first_row, const std::vector<std::string>& expected,
                        std::source_location where = std::source_location::current()) {
  const std::vector<std::string> lines = term.lines();
  std::size_t width = 8;
  for (const auto& row : expected) width = std::max(width, text::display_width(row));
  bool same = first_row + expected.size() <= lines.size();
  std::ostringstream report;
  report << "rows from " << first_row << " (| marks the row ends, * a difference)\n"
         << "     " << detail::padded("expected", width + 2) << "  actual\n";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::size_t row = first_row + i;
    const bool present = row < lines.size();
    const std::string actual = present ? lines[row] : "(no such row)";
    const bool row_same = present && actual == expected[i];
    same = same && row_same;
    report << (row_same ? "  " : "* ") << (row < 10 ? " " : "") << row << " |" << detail::padded(expected[i], width)
           << "|  |" << actual << "|\n";
  }
  if (!same) ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << report.str();
}

// Every row of the last frame equals `expected` (rows past its end are blank).
inline void expect_screen(const ui::HeadlessTerminal& term, std::vector<std::string> expected,
                          std::source_location where = std::source_location::current()) {
  expected.resize(std::max(expected.size(), term.lines().size()));
  expect_rows(term, 0, expected, where);
}

// Every cell of `region` looks as `style` says: each colour it sets is the cell's, each
// modifier it adds is on, each it removes is off. Colours it leaves unset are not checked.
inline void expect_style(const ui::HeadlessTerminal& term, ui::Rect region, const widgets::Style& style,
                         std::source_location where = std::source_location::current()) {
  const widgets::Buffer& buffer = term.buffer();
  std::ostringstream report;
  std::size_t wrong = 0;
  for (std::uint16_t y = region.y; y < region.y + region.height; ++y) {
    for (std::uint16_t x = region.x; x < region.x + region.width; ++x) {
      const widgets::Cell* cell = buffer.cell(x, y);
      const bool ok = cell && (!style.fg || cell->fg == *style.fg) && (!style.bg || cell->bg == *style.bg) &&
                      (!style.underline_color || cell->underline_color == *style.underline_color) &&
                      cell->modifier.contains(style.add_modifier) && (cell->modifier & style.sub_modifier).empty();
      if (ok) continue;
      if (++wrong > 10) continue;
      report << "  (" << x << ", " << y << ") ";
      if (!cell) {
        report << "outside the screen\n";
        continue;
      }
      report << "'" << cell->symbol << "' fg " << widgets::to_string(cell->fg) << ", bg " << widgets::to_string(cell->bg)
             << ", modifiers " << detail::modifiers_text(cell->modifier) << "\n";
    }
  }
  if (wrong == 0) return;
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
      << wrong << " cells of the region (" << region.x << ", " << region.y << ", " << region.width << " x "
      << region.height << ") differ from fg " << (style.fg ? widgets::to_string(*style.fg) : "any") << ", bg "
      << (style.bg ? widgets::to_string(*style.bg) : "any") << ", on " << detail::modifiers_text(style.add_modifier)
      << ", off " << detail::modifiers_text(style.sub_modifier) << "; the first:\n"
      << report.str();
}

}  // namespace scrivly::testing
