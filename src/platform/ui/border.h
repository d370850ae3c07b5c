#pragma once
// border(props): a box with borders, titles on its top and bottom edges, a fill style and
// padding; its children are placed inside by the flex rules of its layout.
//
//   border(BorderProps{.border_style = theme.border,
//                      .top_title = widgets::Line("目录").aligned(widgets::Alignment::Center),
//                      .layout = {.width = percent(100), .height = percent(100)},
//                      .children = elements(component<List>())})

#include <optional>
#include <vector>

#include "platform/ui/component.h"
#include "platform/widgets/block.h"

namespace scrivly::ui {

struct BorderProps {
  widgets::Borders borders = widgets::Borders::ALL;
  widgets::BorderSet border_set = widgets::BorderSet::PLAIN;
  widgets::Style border_style{};  // the lines
  widgets::Style style{};         // the whole area, beneath the lines, titles and children
  // Titles: a line without an alignment of its own sits at the left end.
  std::optional<widgets::Line> top_title{};
  std::optional<widgets::Line> bottom_title{};
  Edges padding{};
  Layout layout{};
  std::vector<Element> children{};
};

// The widget-library block that draws the box of `props`.
widgets::Block block_of(const BorderProps& props);

class Border final : public StructComponent<BorderProps> {
 public:
  void update(BorderProps props, UpdateContext& ctx) override;
  void draw(DrawContext& ctx) override;
  Layout layout() const override { return layout_; }

 private:
  widgets::Block block_;
  Layout layout_;
};

Element border(BorderProps props);

}  // namespace scrivly::ui
