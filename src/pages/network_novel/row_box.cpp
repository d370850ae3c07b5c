/*
 * Draws a list row's box and returns the inner area of that same block, so the text placed there
 * stays clear of the border and the padding.
 */
#include "pages/network_novel/row_box.h"

#include "platform/widgets/block.h"

namespace scrivly {

widgets::Rect draw_row_box(widgets::Rect area, widgets::Buffer& buffer, std::optional<widgets::Style> style) {
  widgets::Block block = widgets::Block::bordered()
                             .border_set(widgets::BorderSet::PLAIN)
                             .padding(widgets::Padding{.left = 2, .right = 2, .top = 0, .bottom = 0});
  if (style) block.style(*style);
  block.draw(area, buffer);
  return block.inner(area);
}

}  // namespace scrivly
