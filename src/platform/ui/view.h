#pragma once
// view(layout, children): a layout box. Its own width, height, margin and position place it in
// its parent; its direction, justify and align place its children (the flex rules of layout.h).
// It draws nothing itself.
//
//   view(Layout{.width = percent(100), .height = percent(100), .direction = FlexDirection::Row},
//        elements(component<Left>(), component<Right>()))

#include <utility>
#include <vector>

#include "platform/ui/component.h"

namespace scrivly::ui {

struct ViewProps {
  Layout layout{};
  std::vector<Element> children{};
};

class View final : public StructComponent<ViewProps> {
 public:
  void update(ViewProps props, UpdateContext& ctx) override;
  void draw(DrawContext& ctx) override;
  Layout layout() const override { return layout_; }

 private:
  Layout layout_;
};

Element view(Layout layout, std::vector<Element> children = {});

// Several children drawn over the same area, in order (later ones on top), with no layout.
Element fragment(std::vector<Element> children);

}  // namespace scrivly::ui
