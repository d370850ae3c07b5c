/*
 * Lays a Text out in rows inside an optional block and draws the rows that fall in the scrolled
 * window. Each line takes one of three paths: drawn whole when there is neither wrapping nor
 * column scroll, cluster by cluster with a skip when scrolled sideways, or row by row when
 * wrapped. The paths advance one shared row index, and its distance from the window's start gives
 * the screen row. line_count repeats the wrapping without drawing, so both must keep using the
 * same inner width and trim setting.
 */
#include "platform/widgets/paragraph.h"

#include <algorithm>
#include <vector>

#include "platform/widgets/frame.h"
#include "platform/widgets/reflow.h"

namespace scrivly::widgets {
namespace {

std::size_t row_width(const std::vector<StyledGrapheme>& g, RowRange row) {
  std::size_t w = 0;
  for (std::size_t k = row.begin; k < row.end; ++k) w += g[k].width;
  return w;
}

// A row as wide as the area or wider starts at the left edge whatever its alignment. With 5 free
// columns Center shifts by 2, leaving the odd column on the right, and Right shifts by 5.
std::uint16_t aligned_x(Rect area, std::size_t width, Alignment alignment) {
  if (width >= area.width) return area.x;
  std::size_t free_cols = area.width - width;
  std::size_t shift = alignment == Alignment::Center ? free_cols / 2 : alignment == Alignment::Right ? free_cols : 0;
  return static_cast<std::uint16_t>(area.x + shift);
}

// Draws clusters from column `x`, skipping the first `skip` columns (a wide cluster cut by the
// skip leaves a blank), up to the area's right edge.
void draw_graphemes(Buffer& buf, const StyledGrapheme* g, std::size_t count, std::uint16_t x, std::uint16_t y,
                    std::size_t skip, std::uint16_t right) {
  std::size_t col = 0;
  std::uint32_t pos = x;
  for (std::size_t k = 0; k < count && pos < right; ++k) {
    const StyledGrapheme& c = g[k];
    if (col + c.width <= skip) {
      col += c.width;
      continue;
    }
    // With skip 1 and a cluster 2 wide at column 0, col becomes 2 and pos moves by 1, so the text
    // after it keeps its place.
    if (col < skip) {  // cut by the scroll edge
      col += c.width;
      pos += static_cast<std::uint32_t>(col - skip);
      continue;
    }
    // Stops instead of skipping the cluster, so a narrower one after it cannot slip into the
    // leftover column.
    if (pos + c.width > right) break;
    buf.set_stringn(static_cast<std::uint16_t>(pos), y, c.symbol, c.width, c.style);
    pos += c.width;
    col += c.width;
  }
}

}  // namespace

Alignment Paragraph::alignment_of(const Line& line) const {
  if (line.alignment) return *line.alignment;
  if (alignment_) return *alignment_;
  return text_.alignment.value_or(Alignment::Left);
}

std::size_t Paragraph::line_count(std::uint16_t width) const {
  std::size_t extra_rows = 0;
  std::uint16_t text_width = width;
  if (block_) {
    // Measured on the tallest possible area, so the height the block takes away is its own rows:
    // an inner height of 65533 means 2 extra rows.
    Rect probe{0, 0, width, 0xffff};
    Rect inner = block_->inner(probe);
    text_width = inner.width;
    extra_rows = probe.height - inner.height;
  }
  if (!wrap_) return text_.lines.size() + extra_rows;
  std::size_t rows = 0;
  std::vector<StyledGrapheme> g;
  for (const Line& line : text_.lines) {
    g.clear();
    line_graphemes(line, g);
    // When the block leaves no columns, wrap_words gives no rows and only the block's own are
    // counted.
    rows += wrap_words(g, text_width, wrap_->trim).size();
  }
  return rows + extra_rows;
}

void Paragraph::draw(Rect area, Buffer& buf) const {
  const std::optional<Rect> frame = draw_frame(area, buf, style_, block_);
  if (!frame) return;
  const Rect inner = *frame;
  if (inner.is_empty()) return;
  // line_graphemes merges just the line's and span's styles, so the text's style has to be on the
  // cells beforehand.
  buf.set_style(inner, text_.style);

  std::vector<StyledGrapheme> g;
  std::size_t row_index = 0;  // rows produced so far, before scrolling
  const std::size_t first = scroll_rows_;
  const std::size_t last = first + inner.height;
  for (const Line& line : text_.lines) {
    // Lines below the window are never wrapped. Wrapped lines above it still are, because their
    // row counts decide where the window begins.
    if (row_index >= last) break;
    if (!wrap_ && scroll_columns_ == 0) {
      if (row_index >= first) {
        auto y = static_cast<std::uint16_t>(inner.y + (row_index - first));
        const Alignment alignment = alignment_of(line);
        const std::uint16_t x = alignment == Alignment::Left ? inner.x : aligned_x(inner, line.width(), alignment);
        buf.set_line(x, y, line, inner.right() - x);
      }
      ++row_index;
      continue;
    }
    g.clear();
    line_graphemes(line, g);
    const Alignment alignment = alignment_of(line);
    if (!wrap_) {
      if (row_index >= first) {
        auto y = static_cast<std::uint16_t>(inner.y + (row_index - first));
        std::size_t width = row_width(g, RowRange{0, g.size()});
        std::size_t shown = width > scroll_columns_ ? width - scroll_columns_ : 0;
        draw_graphemes(buf, g.data(), g.size(), aligned_x(inner, shown, alignment), y, scroll_columns_, inner.right());
      }
      ++row_index;
      continue;
    }
    for (RowRange row : wrap_words(g, inner.width, wrap_->trim)) {
      // One line's rows can straddle either edge of the window, so each row is tested by itself.
      if (row_index >= first && row_index < last) {
        auto y = static_cast<std::uint16_t>(inner.y + (row_index - first));
        draw_graphemes(buf, g.data() + row.begin, row.end - row.begin,
                       aligned_x(inner, row_width(g, row), alignment), y, 0, inner.right());
      }
      ++row_index;
    }
  }
}

}  // namespace scrivly::widgets
