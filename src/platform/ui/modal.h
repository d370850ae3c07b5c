#pragma once
// modal(props): a dialog drawn above the page.
//
// While `open`, after the whole tree has been drawn (modals in tree order, so a later one is
// above an earlier one):
//   1. the backdrop, the whole frame less `margin`, gets `style` laid over every cell (for
//      example the DIM modifier, which dims everything behind the dialog);
//   2. the dialog, `width` by `height` (cells or a percentage of the backdrop), is centred in
//      the backdrop, moved by (offset_x, offset_y) and kept inside it;
//   3. the dialog's cells are cleared, then the children are placed in it by the flex rules of
//      `layout` (direction, justify, align) and drawn.
// The modal takes no room in its parent's layout. While closed it draws nothing and its
// children are kept but neither updated nor given events.

#include <cstdint>
#include <vector>

#include "platform/ui/component.h"

namespace scrivly::ui {

struct ModalProps {
  bool open = false;
  Dimension width = percent(50);
  Dimension height = percent(50);
  std::int16_t offset_x = 0;
  std::int16_t offset_y = 0;
  Edges margin{};
  widgets::Style style{};
  Layout layout{};
  std::vector<Element> children{};
};

// The dialog's rectangle in `frame` (steps 1 and 2 above).
Rect modal_area(const ModalProps& props, Rect frame);

class Modal final : public StructComponent<ModalProps> {
 public:
  void update(ModalProps props, UpdateContext& ctx) override;
  void draw(DrawContext& ctx) override;
  Layout layout() const override;

 private:
  ModalProps props_;
};

Element modal(ModalProps props);

}  // namespace scrivly::ui
