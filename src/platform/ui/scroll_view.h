#pragma once
// scroll_view(props): shows its children through a viewport, scrolled by (scroll_x, scroll_y)
// (clamped to the content), with a vertical scrollbar on the right and a horizontal one at the
// bottom, each drawn only when the content is larger than the viewport in that direction (the
// scrollbar then takes that column or row from the viewport).
//
// The content is a column (or row, by `layout.direction`) of the children placed by the flex
// rules; its width is content_width or the viewport's, its height content_height or the sum of
// the children's fixed and percentage heights, at least the viewport's. The content is drawn
// off-screen and copied in, so children see content coordinates.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/component.h"
#include "platform/widgets/scrollbar.h"

namespace scrivly::ui {

struct ScrollViewProps {
  Layout layout{};
  std::optional<std::uint16_t> content_width{};
  std::optional<std::uint16_t> content_height{};
  std::uint16_t scroll_x = 0;
  std::uint16_t scroll_y = 0;
  widgets::ScrollbarSymbols vertical_symbols = widgets::ScrollbarSymbols::DOUBLE_VERTICAL;
  widgets::ScrollbarSymbols horizontal_symbols = widgets::ScrollbarSymbols::DOUBLE_HORIZONTAL;
  widgets::Style scrollbar_style{};
  std::vector<Element> children{};
};

class ScrollView final : public StructComponent<ScrollViewProps> {
 public:
  void update(ScrollViewProps props, UpdateContext& ctx) override;
  void draw(DrawContext& ctx) override;
  Layout layout() const override { return props_.layout; }

 private:
  ScrollViewProps props_;
};

Element scroll_view(ScrollViewProps props);

}  // namespace scrivly::ui
