/*
 * Paints a box in layers over one area: the fill style, then the borders, then the titles, which
 * overwrite the border row they share. Block::inner works out the room left for content on its
 * own, without drawing, and from the same borders, titles and padding, so a change to the rows or
 * columns a box takes must be made in both places.
 */
#include "platform/widgets/block.h"

#include <algorithm>

namespace scrivly::widgets {
namespace {

// Stops at 0, where a plain unsigned subtraction would wrap to a huge size.
std::uint16_t sat_sub(std::uint16_t a, unsigned b) { return a > b ? static_cast<std::uint16_t>(a - b) : 0; }

}  // namespace

Rect Block::inner(Rect area) const {
  Rect r = area;
  auto has_title = [&](TitlePosition p) {
    return std::any_of(titles_.begin(), titles_.end(), [&](const Title& t) { return t.position == p; });
  };
  unsigned left = borders_.contains(Borders::LEFT) ? 1 : 0;
  unsigned right = borders_.contains(Borders::RIGHT) ? 1 : 0;
  // A border and a title on the same edge share one row, so together they count 1, not 2.
  unsigned top = (borders_.contains(Borders::TOP) || has_title(TitlePosition::Top)) ? 1 : 0;
  unsigned bottom = (borders_.contains(Borders::BOTTOM) || has_title(TitlePosition::Bottom)) ? 1 : 0;
  left += padding_.left;
  right += padding_.right;
  top += padding_.top;
  bottom += padding_.bottom;
  // The origin stops at the far edge and the size at 0 when the box is too small. Full borders
  // with a padding of 1 turn a 10x5 area at (0, 0) into 6x1 at (2, 2).
  r.x = static_cast<std::uint16_t>(std::min<unsigned>(area.x + left, area.right()));
  r.y = static_cast<std::uint16_t>(std::min<unsigned>(area.y + top, area.bottom()));
  r.width = sat_sub(area.width, left + right);
  r.height = sat_sub(area.height, top + bottom);
  return r;
}

void Block::draw(Rect area, Buffer& buf) const {
  // The borders follow the clipped area, so a box that runs past the buffer still shows its far
  // side, at the buffer's edge.
  area = area.intersection(buf.area());
  if (area.is_empty()) return;
  buf.set_style(area, style_);
  draw_borders(area, buf);
  draw_titles(area, buf, TitlePosition::Top);
  draw_titles(area, buf, TitlePosition::Bottom);
}

void Block::draw_borders(Rect area, Buffer& buf) const {
  const BorderSet& s = border_set_;
  // Subtracting 1 needs a non-empty area, which draw has checked.
  const std::uint16_t l = area.left(), r = static_cast<std::uint16_t>(area.right() - 1);
  const std::uint16_t t = area.top(), b = static_cast<std::uint16_t>(area.bottom() - 1);
  auto put = [&](std::uint16_t x, std::uint16_t y, std::string_view symbol) {
    buf.set_string(x, y, symbol, border_style_);
  };
  const bool left = borders_.contains(Borders::LEFT), right = borders_.contains(Borders::RIGHT);
  const bool top = borders_.contains(Borders::TOP), bottom = borders_.contains(Borders::BOTTOM);
  if (left) for (std::uint16_t y = t; y <= b; ++y) put(l, y, s.vertical);
  if (right) for (std::uint16_t y = t; y <= b; ++y) put(r, y, s.vertical);
  if (top) for (std::uint16_t x = l; x <= r; ++x) put(x, t, s.horizontal);
  if (bottom) for (std::uint16_t x = l; x <= r; ++x) put(x, b, s.horizontal);
  // Corners come last because the side loops run over the corner cells too. Where only one of the
  // two sides is present, its line simply runs to the end.
  if (top && left) put(l, t, s.top_left);
  if (top && right) put(r, t, s.top_right);
  if (bottom && left) put(l, b, s.bottom_left);
  if (bottom && right) put(r, b, s.bottom_right);
}

void Block::draw_titles(Rect area, Buffer& buf, TitlePosition position) const {
  const std::uint16_t y = position == TitlePosition::Top ? area.top() : static_cast<std::uint16_t>(area.bottom() - 1);
  const unsigned left_edge = area.left() + (borders_.contains(Borders::LEFT) ? 1 : 0);
  const unsigned right_edge = area.right() - (borders_.contains(Borders::RIGHT) ? 1 : 0);
  // With both side borders a box 2 columns wide has no room between them.
  if (right_edge <= left_edge) return;
  const unsigned room = right_edge - left_edge;

  // Titles of one alignment are joined with one space; right ones are drawn first, so the left
  // ones win where they overlap.
  for (Alignment group : {Alignment::Right, Alignment::Center, Alignment::Left}) {
    std::vector<const Title*> members;
    std::size_t joined = 0;
    for (const Title& title : titles_) {
      if (title.position != position) continue;
      Alignment a = title.alignment.value_or(title.content.alignment.value_or(title_alignment_));
      if (a != group) continue;
      // Every title but the first adds one column for the space before it.
      joined += (members.empty() ? 0 : 1) + title.content.width();
      members.push_back(&title);
    }
    if (members.empty()) continue;
    // Titles wider than the room start at the left edge and are cut on the right. In a room of 10,
    // titles of 3 and 4 columns join to 8, so they start 2 columns in when right-aligned and 1
    // when centred.
    std::size_t shown = std::min<std::size_t>(joined, room);
    unsigned x = left_edge;
    if (group == Alignment::Right) x = right_edge - static_cast<unsigned>(shown);
    if (group == Alignment::Center) x = left_edge + static_cast<unsigned>((room - shown) / 2);
    for (const Title* title : members) {
      if (x >= right_edge) break;
      if (title != members.front()) {
        x = buf.set_string(static_cast<std::uint16_t>(x), y, " ", title_style_);
        if (x >= right_edge) break;
      }
      // The returned column is where the next title goes on; the width limit keeps the text off
      // the right border.
      x = buf.set_line(static_cast<std::uint16_t>(x), y, title->content, right_edge - x, title_style_);
    }
  }
}

}  // namespace scrivly::widgets
