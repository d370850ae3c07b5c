/*
 * Measures text by adding up span widths for a line and taking the widest line for a text, and
 * splits raw text into lines.
 */
#include "platform/widgets/text.h"

#include <algorithm>

#include "platform/text/width.h"

namespace scrivly::widgets {

std::size_t Span::width() const { return text::display_width(content); }

std::size_t Line::width() const {
  std::size_t total = 0;
  for (const Span& span : spans) total += span.width();
  return total;
}

std::size_t Text::width() const {
  std::size_t widest = 0;
  for (const Line& line : lines) widest = std::max(widest, line.width());
  return widest;
}

Text Text::raw(std::string_view text, Style st) {
  Text result;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view row = text.substr(0, nl);
    // The '\r' goes whether a '\n' or the end of the text follows: "a\r\n\nb" gives "a", "" and
    // "b".
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    result.lines.emplace_back(row, st);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return result;
}

}  // namespace scrivly::widgets
