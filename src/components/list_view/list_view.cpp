/*
 * Draws a scrolling list in one pass: the caller's count and wrap go into the shared state, the
 * area is styled, the block drawn, and the layout picks and cuts the items for the room left
 * inside before they are painted in order. The item builder runs during the layout, and with a
 * selection padding one item can be built more than once per draw, so it should report the same
 * size each time.
 */
#include "components/list_view/list_view.h"

#include <algorithm>
#include <utility>

namespace scrivly {

namespace {

using widgets::Rect;

std::uint16_t clamp_cells(std::uint32_t n) { return static_cast<std::uint16_t>(std::min<std::uint32_t>(n, 0xffff)); }

// The rectangle that runs `length` cells along the axis from `start`, across the whole area.
Rect item_rect(ListAxis axis, Rect area, std::uint16_t start, std::uint16_t length) {
  if (axis == ListAxis::Vertical) {
    // The length is cut so that start + length stays within 16 bits: start 65530 with length 10
    // gives 5.
    return Rect{area.x, start, area.width, clamp_cells(std::min<std::uint32_t>(length, 0xffffu - start))};
  }
  return Rect{start, area.y, clamp_cells(std::min<std::uint32_t>(length, 0xffffu - start)), area.height};
}

// The scratch buffer has the origin of the visible area but the item's full size, so the item
// draws as if nothing were cut.
void draw_cut_item(const PlacedItem& item, ListAxis axis, Rect item_area, const widgets::Style& style,
                   widgets::Buffer& buffer) {
  Rect scratch_area = axis == ListAxis::Vertical ? Rect{item_area.x, item_area.y, item_area.width, item.size}
                                                 : Rect{item_area.x, item_area.y, item.size, item_area.height};
  widgets::Buffer scratch(scratch_area);
  // Whole cells are copied later, so cells the item leaves untouched must already carry the list's
  // style.
  scratch.set_style(scratch_area, style);
  item.widget->draw(scratch_area, scratch);
  // With size 5 and 2 cut at the top, an item at row 10 shows rows 10 to 12, copied from scratch
  // rows 12 to 14. A bottom cut needs no shift.
  const std::uint16_t shift = item.cut.side == ItemCut::Side::Top ? item.cut.amount : 0;
  for (std::uint16_t y = item_area.y; y < item_area.bottom(); ++y) {
    for (std::uint16_t x = item_area.x; x < item_area.right(); ++x) {
      const std::uint32_t sx = axis == ListAxis::Horizontal ? std::uint32_t{x} + shift : x;
      const std::uint32_t sy = axis == ListAxis::Vertical ? std::uint32_t{y} + shift : y;
      widgets::Cell* target = buffer.cell(x, y);
      if (!target || sx > 0xffff || sy > 0xffff) continue;
      if (const widgets::Cell* source = scratch.cell(static_cast<std::uint16_t>(sx), static_cast<std::uint16_t>(sy)))
        *target = *source;
    }
  }
}

}  // namespace

void draw_placed_items(const std::vector<PlacedItem>& placed, ListAxis axis, Rect area, const widgets::Style& style,
                       widgets::Buffer& buffer) {
  // Kept in 32 bits so that the sum can pass 0xffff and end the loop instead of wrapping to the
  // start.
  std::uint32_t position = axis == ListAxis::Vertical ? area.y : area.x;
  for (const PlacedItem& item : placed) {
    if (position > 0xffff) break;
    const std::uint16_t visible = item.visible();
    const Rect item_area = item_rect(axis, area, static_cast<std::uint16_t>(position), visible);
    if (item.widget && !item_area.is_empty()) {
      if (item.cut.amount == 0) {
        item.widget->draw(item_area, buffer);
      } else {
        draw_cut_item(item, axis, item_area, style, buffer);
      }
    }
    position += visible;
  }
}

void draw_list_view(const ListViewProps& props, Rect area, widgets::Buffer& buffer) {
  if (!props.state) return;
  const ItemBuilder& builder = props.item_builder;
  ui::State<ListViewState> cell = props.state;
  cell.write_silent([&](ListViewState& state) {
    // Written before the return for an empty list, so the key moves see a count of 0 too.
    state.item_count = props.item_count;
    state.wrap = props.wrap;
    buffer.set_style(area, props.style);
    Rect inner = area;
    if (props.block) {
      props.block->draw(area, buffer);
      inner = props.block->inner(area);
    }
    if (props.item_count == 0) return;
    const bool vertical = props.axis == ListAxis::Vertical;
    const std::uint16_t main_size = vertical ? inner.height : inner.width;
    const std::uint16_t cross_size = vertical ? inner.width : inner.height;
    // Reads the selection when called, after the layout has pulled it into range: with 3 items and
    // selection 5, index 2 is built as selected. With no selection no item is.
    BuildItem build = [&](std::size_t index) {
      return builder(ListItemContext{.index = index,
                                     .cross_size = cross_size,
                                     .is_selected = state.selected == index,
                                     .axis = props.axis});
    };
    std::vector<PlacedItem> placed =
        layout_list_items(state, props.item_count, main_size, props.selection_padding, build);
    draw_placed_items(placed, props.axis, inner, props.style, buffer);
  });
}

void ListView::draw(ui::DrawContext& ctx) { draw_list_view(props_, ctx.area(), ctx.buffer()); }

ui::Element list_view(ListViewProps props) { return ui::element<ListView>(std::move(props)); }

}  // namespace scrivly
