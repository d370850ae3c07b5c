/*
 * Draws the frame first, then settles selection and scroll offset in the caller's state, then
 * paints items downward from that offset until the rows run out. Each item goes down in layers:
 * its own style, its text, and the highlight style if it is selected. Passing the same state to
 * the next draw carries the scroll position over.
 */
#include "platform/widgets/list.h"

#include "platform/text/width.h"
#include "platform/widgets/frame.h"

namespace scrivly::widgets {

void List::draw(Rect area, Buffer& buf, ListState& state) const {
  const std::optional<Rect> frame = draw_frame(area, buf, style_, block_);
  if (!frame) return;
  const Rect inner = *frame;
  if (items_.empty()) return;
  if (state.selected && *state.selected >= items_.size()) state.selected = items_.size() - 1;
  state.offset = scroll_offset_for(state.offset, items_.size(), state.selected, inner.height,
                                   [&](std::size_t i) { return std::size_t{items_[i].height()}; });
  // Tested only after the state is settled, so an area without room still clamps the selection and
  // moves the offset.
  if (inner.is_empty()) return;

  const std::size_t symbol_width = state.selected ? text::display_width(highlight_symbol_) : 0;
  // Capped at the right edge so that the subtraction below cannot wrap: x 2, width 3 and a symbol
  // 5 wide give text_x 5 and text_width 0.
  const std::uint16_t text_x = static_cast<std::uint16_t>(std::min<std::size_t>(inner.x + symbol_width, inner.right()));
  const std::size_t text_width = inner.right() - text_x;
  std::uint32_t y = inner.y;
  for (std::size_t i = state.offset; i < items_.size() && y < inner.bottom(); ++i) {
    const ListItem& item = items_[i];
    // The last item in view may be cut to the rows that remain.
    const auto rows = static_cast<std::uint16_t>(std::min<std::uint32_t>(item.height(), inner.bottom() - y));
    const Rect item_area{inner.x, static_cast<std::uint16_t>(y), inner.width, rows};
    buf.set_style(item_area, item.style);
    const bool selected = state.selected == i;
    for (std::uint16_t r = 0; r < rows; ++r) {
      const auto row_y = static_cast<std::uint16_t>(y + r);
      if (selected && r == 0) buf.set_stringn(inner.x, row_y, highlight_symbol_, symbol_width, Style{});
      const Line& line = item.content.lines[r];
      std::size_t width = line.width();
      std::uint16_t x = text_x;
      Alignment a = line.alignment.value_or(item.content.alignment.value_or(Alignment::Left));
      if (width < text_width) {
        std::size_t free_cols = text_width - width;
        x = static_cast<std::uint16_t>(text_x + (a == Alignment::Center ? free_cols / 2 : a == Alignment::Right ? free_cols : 0));
      }
      buf.set_line(x, row_y, line, inner.right() - x, item.content.style);
    }
    // Comes after the text so that the highlight also reaches the cells the text has just written.
    if (selected) buf.set_style(item_area, highlight_style_);
    y += rows;
  }
}

}  // namespace scrivly::widgets
