/*
 * Turns border props into a block and draws it with the children inside; draw works from the block
 * and layout that the last update stored.
 */
#include "platform/ui/border.h"

namespace scrivly::ui {

widgets::Block block_of(const BorderProps& props) {
  widgets::Block block;
  block.borders(props.borders)
      .border_set(props.border_set)
      .border_style(props.border_style)
      .style(props.style)
      .padding(widgets::Padding{props.padding.left, props.padding.right, props.padding.top, props.padding.bottom});
  if (props.top_title) block.title(*props.top_title);
  if (props.bottom_title) block.title_bottom(*props.bottom_title);
  return block;
}

void Border::update(BorderProps props, UpdateContext& ctx) {
  block_ = block_of(props);
  layout_ = props.layout;
  ctx.set_children(std::move(props.children));
}

void Border::draw(DrawContext& ctx) {
  // The block goes first: its style covers the whole area, the children's part included.
  block_.draw(ctx.area(), ctx.buffer());
  ctx.draw_children(layout_, block_.inner(ctx.area()));
}

Element border(BorderProps props) { return element<Border>(std::move(props)); }

}  // namespace scrivly::ui
