#pragma once
// widget(w, layout): places any widget-library widget (anything with a const
// draw(Rect, Buffer&)) as an element; draw_with(f, layout) places a drawing function.
//
//   widget(widgets::Gauge().ratio(0.5), Layout{.height = cells(1)})

#include <optional>
#include <utility>

#include "platform/ui/component.h"
#include "platform/ui/move_function.h"

namespace scrivly::ui {

template <class W>
struct WidgetProps {
  W widget;
  Layout layout{};
};

template <class W>
class WidgetElement final : public StructComponent<WidgetProps<W>> {
 public:
  void update(WidgetProps<W> props, UpdateContext&) override {
    widget_.reset();
    widget_.emplace(std::move(props.widget));
    layout_ = props.layout;
  }
  void draw(DrawContext& ctx) override {
    if (widget_) widget_->draw(ctx.area(), ctx.buffer());
  }
  Layout layout() const override { return layout_; }

 private:
  std::optional<W> widget_;
  Layout layout_;
};

template <class W>
Element widget(W w, Layout layout = {}) {
  return element<WidgetElement<W>>(WidgetProps<W>{std::move(w), layout});
}

// A drawing function as a widget.
struct DrawFunction {
  MoveFunction<void(Rect, widgets::Buffer&)> fn;
  void draw(Rect area, widgets::Buffer& buffer) const {
    if (fn) fn(area, buffer);
  }
};

inline Element draw_with(MoveFunction<void(Rect, widgets::Buffer&)> fn, Layout layout = {}) {
  return widget(DrawFunction{std::move(fn)}, layout);
}

}  // namespace scrivly::ui
