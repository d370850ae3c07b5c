#pragma once
// Widget-library widgets as elements:
//   widget(w, layout)                  anything with a const draw(Rect, Buffer&)
//   stateful_widget(w, state, layout)  anything with a const draw(Rect, Buffer&, S&), its S held in
//                                      a State<S>: the draw changes the state silently (no redraw
//                                      is asked for), the component's key handler moves it
//   draw_with(f, layout)               a drawing function f(Rect, Buffer&)
//   draw_in_context(f, layout)         a drawing function given the draw context, for a component
//                                      that places the terminal cursor (ctx.request_cursor)
//
//   widget(widgets::Gauge().ratio(0.5), Layout{.height = cells(1)})
//   stateful_widget(widgets::List(items), selection, {.height = cells(4)})

#include <optional>
#include <utility>

#include "platform/ui/component.h"
#include "platform/ui/move_function.h"
#include "platform/ui/state.h"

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

template <class W, class S>
struct StatefulWidgetProps {
  W widget;
  State<S> state;
  Layout layout{};
};

template <class W, class S>
class StatefulWidgetElement final : public StructComponent<StatefulWidgetProps<W, S>> {
 public:
  void update(StatefulWidgetProps<W, S> props, UpdateContext&) override {
    widget_.reset();
    widget_.emplace(std::move(props.widget));
    state_ = std::move(props.state);
    layout_ = props.layout;
  }
  void draw(DrawContext& ctx) override {
    if (!widget_ || !state_) return;
    state_.write_silent([&](S& state) { widget_->draw(ctx.area(), ctx.buffer(), state); });
  }
  Layout layout() const override { return layout_; }

 private:
  std::optional<W> widget_;
  State<S> state_;
  Layout layout_;
};

template <class W, class S>
Element stateful_widget(W w, State<S> state, Layout layout = {}) {
  return element<StatefulWidgetElement<W, S>>(StatefulWidgetProps<W, S>{std::move(w), std::move(state), layout});
}

struct DrawInContextProps {
  MoveFunction<void(DrawContext&)> fn;
  Layout layout{};
};

class DrawInContext final : public StructComponent<DrawInContextProps> {
 public:
  void update(DrawInContextProps props, UpdateContext&) override { props_ = std::move(props); }
  void draw(DrawContext& ctx) override {
    if (props_.fn) props_.fn(ctx);
  }
  Layout layout() const override { return props_.layout; }

 private:
  DrawInContextProps props_;
};

inline Element draw_in_context(MoveFunction<void(DrawContext&)> fn, Layout layout = {}) {
  return element<DrawInContext>(DrawInContextProps{std::move(fn), layout});
}

}  // namespace scrivly::ui
