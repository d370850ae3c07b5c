/*
 * Turns a chapter text into styled rows: line ends and control characters are normalised first,
 * the result is wrapped into byte ranges, and each range is cut where the highlight begins and
 * ends. The ranges are offsets, not copies, so wrapping, locating and drawing must all be given
 * the same normalised string.
 */
#include "novel/reading/content_lines.h"

#include <algorithm>
#include <cstring>

#include "platform/text/display_text.h"

namespace scrivly {

std::string chapter_display_text(std::string text) {
  std::string out = std::move(text);
  // Bytes move only from the first carriage return on; most texts have none.
  const void* first_return = std::memchr(out.data(), '\r', out.size());
  if (first_return) {
    std::size_t kept = static_cast<std::size_t>(static_cast<const char*>(first_return) - out.data());
    // Compacts in place: the write position `kept` never passes the read position `i`, so the
    // look-ahead still sees original bytes. "a\r\nb" skips byte 1, moves the line feed to 1 and
    // "b" to 2, and shrinks to 3 bytes. A lone carriage return is kept for the sanitizer.
    for (std::size_t i = kept; i < out.size(); ++i) {
      if (out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n') continue;
      out[kept++] = out[i];
    }
    out.resize(kept);
  }
  // Must come after the CR LF pass, which needs the carriage returns still in place.
  text::sanitize_for_display_in_place(out);
  return out;
}

std::vector<text::LineRange> wrap_content(std::string_view text, std::size_t width) {
  if (text.empty() || width == 0) return {};
  std::vector<text::LineRange> lines = text::wrap_lines(text, width);
  // Only one range is dropped, so further blank lines at the end of the text stay.
  if (text.back() == '\n' && !lines.empty()) lines.pop_back();
  for (text::LineRange& line : lines) {
    // The two bounds tests come first because the others read the bytes on either side of
    // line.end.
    if (line.end > line.start && text[line.end - 1] == '\r' && line.end < text.size() && text[line.end] == '\n') {
      --line.end;
    }
  }
  return lines;
}

std::optional<text::LineRange> locate_segment(std::string_view text, const TextSegment& segment) {
  if (segment.start > text.size()) return std::nullopt;
  // The segment's words are trimmed but its start is not, so a match usually lies a little later:
  // start 10 before two spaces gives 12. If the words there have changed, a later repeat is taken
  // instead.
  const std::size_t found = text.find(segment.text, segment.start);
  if (found == std::string_view::npos) return std::nullopt;
  return text::LineRange{found, found + segment.text.size()};
}

std::vector<widgets::Line> content_lines(std::string_view text, const std::vector<text::LineRange>& lines,
                                         std::optional<text::LineRange> highlight_range,
                                         widgets::Style highlight) {
  std::vector<widgets::Line> out;
  out.reserve(lines.size());
  for (const text::LineRange& line : lines) {
    widgets::Line row;
    auto add = [&](std::size_t from, std::size_t to, widgets::Style style) {
      if (from < to) row.spans.emplace_back(text.substr(from, to - from), style);
    };
    // Ranges are half-open, so a highlight that ends exactly where this line starts does not touch
    // it.
    if (!highlight_range || highlight_range->end <= line.start || highlight_range->start >= line.end) {
      add(line.start, line.end, {});
    } else {
      // A highlight over several lines is clipped to each. For line [10, 20) and highlight [15,
      // 30), bytes 10 to 15 are plain, 15 to 20 highlighted, and the empty remainder adds no span.
      const std::size_t from = std::max(line.start, highlight_range->start);
      const std::size_t to = std::min(line.end, highlight_range->end);
      add(line.start, from, {});
      add(from, to, highlight);
      add(to, line.end, {});
    }
    // A blank line is pushed without spans, which keeps one row per range.
    out.push_back(std::move(row));
  }
  return out;
}

std::vector<widgets::Line> build_content_lines(std::string_view text, const std::optional<TextSegment>& segment,
                                               std::size_t width, widgets::Style highlight) {
  const std::optional<text::LineRange> range = segment ? locate_segment(text, *segment) : std::nullopt;
  return content_lines(text, wrap_content(text, width), range, highlight);
}

}  // namespace scrivly
