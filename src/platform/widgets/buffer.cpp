/*
 * Keeps a grid of styled cells, row by row, and lists the cells that differ from an earlier frame.
 * Text goes in through set_stringn, on which set_span and set_line build. A wide character is a
 * lead cell with the symbol followed by continuation cells with an empty symbol and skip set.
 * Writing text, clearing and merging blank the half of a character they cut off, and the diff
 * relies on skip to pass over continuations.
 */
#include "platform/widgets/buffer.h"

#include <algorithm>
#include <cstring>

#include "platform/text/width.h"

namespace scrivly::widgets {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

int symbol_width(const Cell& cell) { return text::grapheme_width(cell.symbol); }

// True when `cell` is wide but the cell after it is not its continuation (a buffer filled by hand).
bool unpaired_wide(const std::vector<Cell>& cells, std::size_t i, std::size_t row_end) {
  const Cell& c = cells[i];
  // A symbol of one byte is never wide, so plain ASCII avoids the width lookup.
  if (c.symbol.size() <= 1) return false;
  if (i + 1 < row_end && cells[i + 1].skip) return false;
  return symbol_width(c) > 1;
}

}  // namespace

Buffer::Buffer(Rect area) : area_(area), content_(area.area()) {}

Buffer Buffer::with_lines(const std::vector<std::string_view>& lines) {
  std::size_t width = 0;
  for (std::string_view line : lines) width = std::max(width, text::display_width(line));
  Buffer buffer(Rect{0, 0, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(lines.size())});
  for (std::size_t y = 0; y < lines.size(); ++y) buffer.set_string(0, static_cast<std::uint16_t>(y), lines[y], Style{});
  return buffer;
}

// Run this before overwriting columns x0 up to, not including, x1, as it reads the old skip flags.
// A flag at x0 means the lead lies just outside the range; one at x1 means the lead lies inside
// and is about to go. With a wide character in columns 4 and 5, clearing from 5 blanks column 4.
void Buffer::split_wide_at_edges(std::uint16_t y, std::uint16_t x0, std::uint16_t x1) {
  if (x0 > area_.left() && at(x0, y).skip) {
    Cell& lead = at(static_cast<std::uint16_t>(x0 - 1), y);
    lead.set_symbol(" ");
  }
  if (x1 < area_.right() && at(x1, y).skip) {
    Cell& tail = at(x1, y);
    tail.set_symbol(" ");
    // Without this the diff would pass over the new blank.
    tail.skip = false;
  }
}

std::uint16_t Buffer::set_stringn(std::uint16_t x, std::uint16_t y, std::string_view s, std::size_t max_width,
                                  const Style& style) {
  // A row outside the buffer draws nothing and returns x unchanged.
  if (y < area_.top() || y >= area_.bottom()) return x;
  // max_width is capped before the addition, so a very large value cannot overflow the sum.
  std::size_t limit = std::min<std::size_t>(area_.right(), std::size_t{x} + std::min(max_width, std::size_t{0xffff}));
  std::size_t col = x;
  std::uint16_t end = x;
  const std::size_t left = area_.left(), right = area_.right();
  Cell* const row_start = content_.data() + index_of(area_.x, y);
  auto cell_at = [row_start, left](std::size_t column) -> Cell& { return row_start[column - left]; };
  // The style's parts are looked at once, not once a cell.
  const bool fg = style.fg.has_value(), bg = style.bg.has_value(), underline = style.underline_color.has_value();
  const Color fg_color = style.fg.value_or(Color::Reset), bg_color = style.bg.value_or(Color::Reset),
              underline_color = style.underline_color.value_or(Color::Reset);
  // Parts the style leaves unset keep the cell's own value. Modifiers are added before they are
  // removed, so one named in both ends up off.
  auto paint = [&](Cell& cell) {
    if (fg) cell.fg = fg_color;
    if (bg) cell.bg = bg_color;
    if (underline) cell.underline_color = underline_color;
    cell.modifier = (cell.modifier | style.add_modifier) - style.sub_modifier;
  };
  text::for_each_grapheme(s, [&](const text::Grapheme& g) {
    // These take no cell; returning true goes on to the next grapheme, false ends the walk.
    if (g.control || g.width == 0) return true;
    std::size_t w = static_cast<std::size_t>(g.width);
    // A wide character is never halved at the limit: at column 9 with a limit of 10, one of width
    // 2 ends the text.
    if (col + w > limit) return false;
    // Text that begins left of the buffer is counted but not drawn until it reaches the edge. A
    // wide character across the edge is left out whole.
    if (col < left) {
      col += w;
      end = static_cast<std::uint16_t>(col);
      return true;
    }
    // Keep wide characters whole at both edges of the write.
    if (col > left && cell_at(col).skip) cell_at(col - 1).set_symbol(" ");
    // The cell after the write is a continuation whose lead is being overwritten, so it becomes a
    // blank of its own. A narrow character written over a wide one in columns 4 and 5 leaves 5
    // blank.
    if (col + w < right && cell_at(col + w).skip) {
      cell_at(col + w).set_symbol(" ");
      cell_at(col + w).skip = false;
    }
    Cell& lead = cell_at(col);
    lead.set_symbol(g.valid ? g.text : kReplacement);
    paint(lead);
    lead.skip = false;
    // The continuation cells are painted too, so the background spans the whole character.
    for (std::size_t i = 1; i < w; ++i) {
      Cell& rest = cell_at(col + i);
      rest.symbol.clear();
      paint(rest);
      rest.skip = true;
    }
    col += w;
    end = static_cast<std::uint16_t>(col);
    return true;
  });
  return end;
}

std::uint16_t Buffer::set_span(std::uint16_t x, std::uint16_t y, const Span& span, std::size_t max_width) {
  return set_stringn(x, y, span.content, max_width, span.style);
}

std::uint16_t Buffer::set_line(std::uint16_t x, std::uint16_t y, const Line& line, std::size_t max_width,
                              const Style& beneath) {
  std::size_t remaining = max_width;
  std::uint16_t col = x;
  // Styles stack from beneath to the line to the span, the later one winning where both set a
  // part.
  const Style line_style = beneath.patch(line.style);
  for (const Span& span : line.spans) {
    std::uint16_t next = set_stringn(col, y, span.content, remaining, line_style.patch(span.style));
    // Only the columns really used are taken off: with 10 allowed, a span of 4 leaves 6 for the
    // rest.
    remaining -= std::min<std::size_t>(next - col, remaining);
    col = next;
    if (remaining == 0 || col >= area_.right()) break;
  }
  return col;
}

// Symbols and skip flags stay as they are, so text already in the area is restyled, not erased.
void Buffer::set_style(Rect area, const Style& style) {
  if (style == Style{}) return;
  Rect r = area.intersection(area_);
  if (r.is_empty()) return;
  // The style's parts are looked at once, not once a cell.
  const bool fg = style.fg.has_value(), bg = style.bg.has_value(), underline = style.underline_color.has_value();
  const Color fg_color = style.fg.value_or(Color::Reset), bg_color = style.bg.value_or(Color::Reset),
              underline_color = style.underline_color.value_or(Color::Reset);
  const bool modifiers = style.add_modifier != Modifier::NONE || style.sub_modifier != Modifier::NONE;
  for (std::uint16_t y = r.top(); y < r.bottom(); ++y) {
    Cell* const row = &at(r.left(), y);
    const std::size_t width = static_cast<std::size_t>(r.right() - r.left());
    if (fg) for (std::size_t k = 0; k < width; ++k) row[k].fg = fg_color;
    if (bg) for (std::size_t k = 0; k < width; ++k) row[k].bg = bg_color;
    if (underline) for (std::size_t k = 0; k < width; ++k) row[k].underline_color = underline_color;
    if (modifiers) {
      for (std::size_t k = 0; k < width; ++k) row[k].modifier = (row[k].modifier | style.add_modifier) - style.sub_modifier;
    }
  }
}

void Buffer::reset() {
  // A cell whose symbol is inline is its bytes alone: a blank is copied over it whole.
  static const Cell blank{};
  for (Cell& c : content_) {
    // A symbol on the heap has to go through its own reset, since copying bytes over it would lose
    // its storage.
    if (c.symbol.on_heap()) {
      c.reset();
    } else {
      std::memcpy(static_cast<void*>(&c), &blank, sizeof(Cell));
    }
  }
}

void Buffer::clear(Rect area) {
  Rect r = area.intersection(area_);
  if (r.is_empty()) return;
  for (std::uint16_t y = r.top(); y < r.bottom(); ++y) {
    // This has to come before the loop, which resets the flag in the first column that reveals a
    // cut character.
    split_wide_at_edges(y, r.left(), r.right());
    for (std::uint16_t x = r.left(); x < r.right(); ++x) at(x, y).reset();
  }
}

// Nothing of the old content is kept, even where the areas overlap.
void Buffer::resize(Rect area) {
  area_ = area;
  content_.assign(area.area(), Cell{});
}

void Buffer::merge(const Buffer& other) {
  Rect joined = area_.union_with(other.area_);
  // The buffer grows only when other reaches outside it: a 4x1 area at (0, 0) and one at (4, 0)
  // join to 8x1. The old cells are moved across first, then those of other replace them where both
  // overlap.
  if (joined != area_) {
    Buffer grown(joined);
    for (std::uint16_t y = area_.top(); y < area_.bottom(); ++y) {
      for (std::uint16_t x = area_.left(); x < area_.right(); ++x) grown.at(x, y) = std::move(at(x, y));
    }
    *this = std::move(grown);
  }
  const Rect o = other.area_;
  for (std::uint16_t y = o.top(); y < o.bottom(); ++y) {
    split_wide_at_edges(y, o.left(), o.right());
    for (std::uint16_t x = o.left(); x < o.right(); ++x) at(x, y) = other.at(x, y);
  }
}

std::vector<CellUpdate> Buffer::diff(const Buffer& previous) const {
  std::vector<CellUpdate> out;
  diff_into(previous, out);
  return out;
}

void Buffer::diff_into(const Buffer& previous, std::vector<CellUpdate>& out) const {
  out.clear();
  // With different areas one index stands for different positions, so every cell that can be drawn
  // is listed. The test also comes first in the condition below, which keeps previous.content_
  // from being read past its end.
  const bool same_area = previous.area_ == area_;
  const std::size_t width = area_.width;
  for (std::uint16_t row = 0; row < area_.height; ++row) {
    const std::size_t begin = std::size_t{row} * width;
    const std::size_t end = begin + width;
    bool covered = false;      // this cell lies under the wide character to its left
    bool invalidated = false;  // the previous frame had a wide character to the left
    for (std::size_t i = begin; i < end; ++i) {
      const Cell& now = content_[i];
      bool changed = !same_area || invalidated || !(now == previous.content_[i]);
      if (!now.skip && !covered && changed) {
        // The update gets the address of a cell in this buffer, so it is usable only while the
        // buffer lives and is not resized.
        out.push_back(CellUpdate{static_cast<std::uint16_t>(area_.x + (i - begin)),
                                 static_cast<std::uint16_t>(area_.y + row), &now});
      }
      // Both flags are set after the cell is handled because they describe the next one. If the
      // previous frame had an unpaired wide character in column 3, column 4 is listed again even
      // when its cell is equal.
      covered = unpaired_wide(content_, i, end);
      invalidated = same_area && unpaired_wide(previous.content_, i, end);
    }
  }
}

std::string Buffer::row_text(std::uint16_t y) const {
  std::string out;
  if (y < area_.top() || y >= area_.bottom()) return out;
  for (std::uint16_t x = area_.left(); x < area_.right(); ++x) {
    const Cell& c = at(x, y);
    // Continuations are passed over, so a wide character appears once.
    if (!c.skip) out.append(c.symbol);
  }
  return out;
}

}  // namespace scrivly::widgets
