/*
 * Draws the table from the frame inwards: the block and base style first, then the header on the
 * top line, then as many one-line rows as fit below it. One set of column rectangles serves the
 * header and the rows, so their cells line up. The caller's state is both read and written: an
 * out-of-range selection is pulled back and the scroll offset moved before the rows are drawn.
 */
#include "platform/widgets/table.h"

#include <algorithm>

#include "platform/text/width.h"
#include "platform/widgets/frame.h"

namespace scrivly::widgets {

void Table::draw_row(const Row& row, const std::vector<Rect>& columns, std::uint16_t y, Buffer& buf) const {
  for (std::size_t c = 0; c < row.cells.size() && c < columns.size(); ++c) {
    buf.set_line(columns[c].x, y, row.cells[c], columns[c].width, Style{});
  }
}

void Table::draw(Rect area, Buffer& buf, TableState& state) const {
  const std::optional<Rect> frame = draw_frame(area, buf, style_, block_);
  if (!frame) return;
  const Rect inner = *frame;
  if (inner.is_empty()) return;

  std::size_t column_count = header_ ? header_->cells.size() : 0;
  for (const Row& r : rows_) column_count = std::max(column_count, r.cells.size());
  if (column_count == 0) return;

  const std::size_t symbol_width = state.selected ? text::display_width(highlight_symbol_) : 0;
  Rect cells_area = inner;
  // Capped at the inner width so the subtraction below cannot wrap: a symbol 5 columns wide in an
  // area of 3 shifts by 3 and leaves width 0.
  const auto shift = static_cast<std::uint16_t>(std::min<std::size_t>(symbol_width, inner.width));
  cells_area.x = static_cast<std::uint16_t>(cells_area.x + shift);
  cells_area.width = static_cast<std::uint16_t>(cells_area.width - shift);
  std::vector<Constraint> widths = widths_;
  if (widths.empty()) widths.assign(column_count, Constraint::fill(1));
  const std::vector<Rect> columns = Layout::horizontal(std::move(widths)).spacing(column_spacing_).split(cells_area);

  std::uint32_t y = inner.y;
  if (header_) {
    const Rect row_area{inner.x, inner.y, inner.width, 1};
    buf.set_style(row_area, header_->style);
    draw_row(*header_, columns, inner.y, buf);
    ++y;
  }
  if (rows_.empty()) return;
  // A selection of 9 among 4 rows becomes 3; the return above for no rows keeps size() - 1 from
  // wrapping.
  if (state.selected && *state.selected >= rows_.size()) state.selected = rows_.size() - 1;
  const std::size_t visible = inner.bottom() > y ? inner.bottom() - y : 0;
  state.offset = scroll_offset_for(state.offset, rows_.size(), state.selected, visible, [](std::size_t) { return 1; });
  for (std::size_t i = state.offset; i < rows_.size() && y < inner.bottom(); ++i, ++y) {
    const auto row_y = static_cast<std::uint16_t>(y);
    const Rect row_area{inner.x, row_y, inner.width, 1};
    buf.set_style(row_area, rows_[i].style);
    const bool selected = state.selected == i;
    if (selected) buf.set_stringn(inner.x, row_y, highlight_symbol_, symbol_width, Style{});
    draw_row(rows_[i], columns, row_y, buf);
    // Put on after the symbol and cells, so it covers them too.
    if (selected) buf.set_style(row_area, row_highlight_style_);
  }
}

}  // namespace scrivly::widgets
