/*
 * Draws children at their full content size into an off-screen buffer, then copies the window at
 * the scroll offset into the frame. The children are handed to the tree on update, so draw reaches
 * them by index through its context. Viewport and content sizes are settled together first,
 * because a scrollbar takes cells from the viewport and that can change the content size. The
 * clamped offsets and the bars are then worked out from those final numbers.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace scrivly::ui {

namespace {

// The content's extent along the direction: fixed and percentage sizes added up.
unsigned natural_length(DrawContext& ctx, bool row, unsigned viewport) {
  unsigned long total = 0;
  for (std::size_t i = 0; i < ctx.child_count(); ++i) {
    Layout l = ctx.child_layout(i);
    // Absolute children are outside the flow and must not lengthen the content.
    if (l.position == Position::Absolute) continue;
    Dimension d = row ? l.width : l.height;
    if (d.kind == Dimension::Kind::Cells) total += d.value;
    // Integer division rounds down: 50 percent of a viewport of 25 adds 12.
    if (d.kind == Dimension::Kind::Percent) total += static_cast<unsigned long>(viewport) * d.value / 100;
    total += row ? l.margin.left + l.margin.right : l.margin.top + l.margin.bottom;
  }
  // The sum is kept in a wider type and capped, because the content rectangle has 16-bit sides:
  // 70000 becomes 65535 instead of wrapping to 4464.
  return static_cast<unsigned>(std::min<unsigned long>(total, 0xffff));
}

// Copies the cells of `src` at (sx + i, sy + j) to `dst` at (area.x + i, area.y + j); halves of
// wide characters cut by the viewport's edges become blanks.
void copy_window(const widgets::Buffer& src, unsigned sx, unsigned sy, widgets::Buffer& dst, Rect area) {
  for (unsigned j = 0; j < area.height; ++j) {
    for (unsigned i = 0; i < area.width; ++i) {
      auto* to = dst.cell(static_cast<std::uint16_t>(area.x + i), static_cast<std::uint16_t>(area.y + j));
      if (!to) continue;
      const auto* from = src.cell(static_cast<std::uint16_t>(sx + i), static_cast<std::uint16_t>(sy + j));
      if (!from) {
        // Past the end of the content the target is blanked, so nothing drawn there earlier shows
        // through.
        to->reset();
        continue;
      }
      *to = *from;
      // A `skip` cell is the second half of a wide character; in the first column its first half
      // lies outside the window.
      bool cut_left = i == 0 && from->skip;
      // In the last column the next source cell tells whether a wide character continues beyond
      // the edge: with sx 4 and width 10, column 9 shows source column 13 and looks at 14. The
      // cell() test must come before at(), since column 14 may not exist.
      bool cut_right = i + 1 == area.width && !from->skip && from->symbol.size() > 1 &&
                       src.cell(static_cast<std::uint16_t>(sx + i + 1), static_cast<std::uint16_t>(sy + j)) &&
                       src.at(static_cast<std::uint16_t>(sx + i + 1), static_cast<std::uint16_t>(sy + j)).skip;
      if (cut_left || cut_right) to->reset();
    }
  }
}

}  // namespace

void ScrollView::update(ScrollViewProps props, UpdateContext& ctx) {
  // The children are taken out before the props are stored, so the tree's nodes are their one
  // owner.
  std::vector<Element> children = std::move(props.children);
  props_ = std::move(props);
  props_.children.clear();
  ctx.set_children(std::move(children));
}

void ScrollView::draw(DrawContext& ctx) {
  Rect area = ctx.area();
  if (area.is_empty()) return;
  const bool row = props_.layout.direction == FlexDirection::Row;

  auto content_size = [&](unsigned vw, unsigned vh) {
    // An explicit size wins even when it is smaller than the viewport.
    unsigned cw = props_.content_width.value_or(row ? std::max(natural_length(ctx, true, vw), vw) : vw);
    unsigned ch = props_.content_height.value_or(row ? vh : std::max(natural_length(ctx, false, vh), vh));
    return std::pair{cw, ch};
  };
  // Which scrollbars are needed: each one narrows the viewport, which may call for the other.
  bool need_v = false;
  bool need_h = false;
  unsigned vw = area.width;
  unsigned vh = area.height;
  auto [cw, ch] = content_size(vw, vh);
  for (int pass = 0; pass < 2; ++pass) {
    // One pass is not enough, as the lower bar is decided after the right one. For a 10x5 area and
    // 11x5 content, pass one finds only the width too large and cuts vh to 4; pass two then sees 5
    // > 4 and adds the vertical bar. The `> 1` tests leave the viewport at least one column and
    // row.
    need_v = ch > vh && vw > 1;
    vw = area.width - (need_v ? 1 : 0);
    std::tie(cw, ch) = content_size(vw, vh);
    need_h = cw > vw && vh > 1;
    vh = area.height - (need_h ? 1 : 0);
    std::tie(cw, ch) = content_size(vw, vh);
  }

  // The comparison guards the unsigned subtraction when the content is the smaller one. With ch 20
  // and vh 5, sy stops at 15.
  unsigned sx = std::min<unsigned>(props_.scroll_x, cw > vw ? cw - vw : 0);
  unsigned sy = std::min<unsigned>(props_.scroll_y, ch > vh ? ch - vh : 0);

  Rect content{0, 0, static_cast<std::uint16_t>(cw), static_cast<std::uint16_t>(ch)};
  widgets::Buffer offscreen(content);
  {
    std::vector<Layout> layouts;
    for (std::size_t i = 0; i < ctx.child_count(); ++i) layouts.push_back(ctx.child_layout(i));
    std::vector<Rect> rects = flex_layout(props_.layout, content, layouts);
    for (std::size_t i = 0; i < rects.size(); ++i) ctx.draw_child_into(i, rects[i], offscreen);
  }
  Rect viewport{area.x, area.y, static_cast<std::uint16_t>(vw), static_cast<std::uint16_t>(vh)};
  copy_window(offscreen, sx, sy, ctx.buffer(), viewport);

  if (need_v) {
    widgets::Scrollbar bar(widgets::ScrollbarOrientation::VerticalRight);
    bar.symbols(props_.vertical_symbols).style(props_.scrollbar_style);
    // The state counts scroll positions, not content rows: ch 20 and vh 5 give 16 positions, 0 to
    // 15. The height is vh so that the bar ends above a horizontal one.
    bar.draw(Rect{area.x, area.y, area.width, static_cast<std::uint16_t>(vh)}, ctx.buffer(),
             widgets::ScrollbarState{ch - vh + 1, sy, vh});
  }
  if (need_h) {
    widgets::Scrollbar bar(widgets::ScrollbarOrientation::HorizontalBottom);
    bar.symbols(props_.horizontal_symbols).style(props_.scrollbar_style);
    bar.draw(Rect{area.x, area.y, static_cast<std::uint16_t>(vw), area.height}, ctx.buffer(),
             widgets::ScrollbarState{cw - vw + 1, sx, vw});
  }
}

Element scroll_view(ScrollViewProps props) { return element<ScrollView>(std::move(props)); }

}  // namespace scrivly::ui
