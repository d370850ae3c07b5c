/*
 * Lays down a widget's base style, then its optional block on top, returning early when clipping
 * leaves no cells.
 */
#include "platform/widgets/frame.h"

namespace scrivly::widgets {

std::optional<Rect> draw_frame(Rect area, Buffer& buf, const Style& style, const std::optional<Block>& block) {
  area = area.intersection(buf.area());
  if (area.is_empty()) return std::nullopt;
  buf.set_style(area, style);
  if (!block) return area;
  block->draw(area, buf);
  return block->inner(area);
}

}  // namespace scrivly::widgets
