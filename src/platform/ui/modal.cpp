/*
 * Shows a dialog over the page in two stages. On update the component keeps its props and, while
 * open, passes the children to the tree; on draw it queues a callback that later paints the
 * backdrop and the dialog. modal_area does the geometry, working from the frame to the backdrop
 * and then to the clamped dialog.
 */
#include "platform/ui/modal.h"

#include <algorithm>

namespace scrivly::ui {

namespace {

// The result never exceeds `space`, which place needs: its `space - size` would wrap otherwise.
unsigned resolve(Dimension d, unsigned space) {
  switch (d.kind) {
    case Dimension::Kind::Cells:
      return std::min<unsigned>(d.value, space);
    case Dimension::Kind::Percent:
      return std::min<unsigned>(static_cast<unsigned>(static_cast<unsigned long long>(space) * d.value / 100), space);
    case Dimension::Kind::Auto:
      return space;
  }
  return space;
}

unsigned place(unsigned start, unsigned space, unsigned size, int offset) {
  // Signed arithmetic lets a negative offset go below the start before clamping. With start 0,
  // space 80, size 40 and offset -30, the position is 20 - 30 = -10, which clamps to 0.
  long pos = static_cast<long>(start) + static_cast<long>((space - size) / 2) + offset;
  long lo = static_cast<long>(start);
  long hi = static_cast<long>(start + space - size);
  return static_cast<unsigned>(std::clamp(pos, lo, hi));
}

}  // namespace

Rect modal_area(const ModalProps& props, Rect frame) {
  Rect backdrop = shrink(frame, props.margin);
  unsigned w = resolve(props.width, backdrop.width);
  unsigned h = resolve(props.height, backdrop.height);
  return Rect{static_cast<std::uint16_t>(place(backdrop.x, backdrop.width, w, props.offset_x)),
              static_cast<std::uint16_t>(place(backdrop.y, backdrop.height, h, props.offset_y)),
              static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h)};
}

void Modal::update(ModalProps props, UpdateContext& ctx) {
  // The children are taken out first, so `props_` keeps only the settings. When closed,
  // set_children is not called, and the node keeps its old children without treating them as live.
  std::vector<Element> children = std::move(props.children);
  props_ = std::move(props);
  props_.children.clear();
  if (props_.open) ctx.set_children(std::move(children));
}

void Modal::draw(DrawContext& ctx) {
  if (!props_.open) return;
  ctx.draw_above([this](DrawContext& overlay) {
    Rect frame = overlay.area();
    overlay.buffer().set_style(shrink(frame, props_.margin), props_.style);
    Rect dialog = modal_area(props_, frame);
    // Must come after the backdrop style, which is laid over the dialog's cells too.
    overlay.buffer().clear(dialog);
    overlay.draw_children(props_.layout, dialog);
  });
}

// Being absolute keeps the modal out of the flex flow. The rectangle its parent assigns does not
// matter, because draw uses the overlay's area.
Layout Modal::layout() const {
  Layout none;
  none.width = cells(0);
  none.height = cells(0);
  none.position = Position::Absolute;
  return none;
}

Element modal(ModalProps props) { return element<Modal>(std::move(props)); }

}  // namespace scrivly::ui
