#pragma once
// Struct components and the contexts the framework hands to every component.
//
// A struct component keeps its own members between updates:
//
//   struct GaugeProps { double ratio = 0; Layout layout; };
//   class GaugeBox : public StructComponent<GaugeProps> {
//    public:
//     void update(GaugeProps props, UpdateContext&) override { props_ = std::move(props); }
//     void draw(DrawContext& ctx) override { ... ctx.buffer() ... ctx.area() ... }
//     Layout layout() const override { return props_.layout; }
//    private:
//     GaugeProps props_;
//   };
//   Element e = element<GaugeBox>(GaugeProps{.ratio = 0.5});
//
// Containers call ctx.set_children(...) in update and draw them in draw (draw_children for the
// flex rules of layout.h, or draw_child one by one). Children that were not passed to
// set_children in the latest update stay mounted but are neither updated nor drawn, and receive
// no events (a closed Modal keeps its content this way).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/term/event.h"
#include "platform/ui/change_signal.h"
#include "platform/ui/element.h"
#include "platform/ui/layout.h"
#include "platform/ui/move_function.h"
#include "platform/ui/type_name.h"
#include "platform/widgets/buffer.h"

namespace scrivly::ui {

struct Size {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  friend constexpr bool operator==(Size, Size) = default;
};

struct CursorPosition {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  friend constexpr bool operator==(CursorPosition, CursorPosition) = default;
};

class HookRunner;
namespace detail {
class Node;
struct TreeCore;
}  // namespace detail

class UpdateContext {
 public:
  // Reconciles the children with `children` (by position, type and key) and updates them now,
  // in order.
  void set_children(std::vector<Element> children);
  // Like set_children, with each of `values` visible to the children's use_context<T>() by
  // its type (a provider).
  template <class... T>
  void set_children_providing(std::vector<Element> children, const T&... values) {
    (push_context(typeid(T), &values), ...);
    ContextPop pop{*this, sizeof...(T)};
    set_children(std::move(children));
  }
  // The nearest value of type T provided above this component, or null.
  template <class T>
  const T* find_context() const {
    return static_cast<const T*>(find_context(typeid(T)));
  }
  // The tree's change signal (for built-ins that own shared data, such as the router).
  std::shared_ptr<ChangeSignal> change_signal() const;
  Size terminal_size() const;

 private:
  friend class detail::Node;
  friend class HookRunner;
  UpdateContext(detail::TreeCore& core, detail::Node& node) : core_(core), node_(node) {}
  void push_context(std::type_index type, const void* value);
  void pop_contexts(std::size_t n);
  const void* find_context(std::type_index type) const;
  struct ContextPop {
    UpdateContext& ctx;
    std::size_t n;
    ~ContextPop() { ctx.pop_contexts(n); }
  };

  detail::TreeCore& core_;
  detail::Node& node_;
};

class DrawContext {
 public:
  Rect area() const { return area_; }
  widgets::Buffer& buffer() { return buffer_; }

  std::size_t child_count() const;
  // The layout a child asks for (a function component asks for its rendered element's).
  Layout child_layout(std::size_t index) const;
  // Draws one child over `area` into this context's buffer.
  void draw_child(std::size_t index, Rect area);
  // Draws one child over `area` into another buffer (an off-screen scroll area).
  void draw_child_into(std::size_t index, Rect area, widgets::Buffer& buffer);
  // Places the children in `area` by the flex rules of `container` and draws them in order.
  void draw_children(const Layout& container, Rect area);
  // Draws every child over the whole of `area`, in order.
  void draw_children_over(Rect area);

  // Asks for the terminal cursor at (x, y) in this frame (the last request of a frame wins).
  void request_cursor(std::uint16_t x, std::uint16_t y);
  // Runs `draw` after the whole tree has been drawn, above everything, with a context whose
  // area is the whole frame. Overlays are drawn in the order they were asked for.
  void draw_above(MoveFunction<void(DrawContext&)> draw);

 private:
  friend class detail::Node;
  friend class Tree;
  DrawContext(detail::TreeCore& core, detail::Node& node, widgets::Buffer& buffer, Rect area)
      : core_(core), node_(node), buffer_(buffer), area_(area) {}

  detail::TreeCore& core_;
  detail::Node& node_;
  widgets::Buffer& buffer_;
  Rect area_;
};

namespace detail {

class ComponentBase {
 public:
  virtual ~ComponentBase() = default;
  virtual void update_erased(ElementBody& body, UpdateContext& ctx) = 0;
  virtual void draw(DrawContext& ctx) = 0;
  virtual Layout layout() const { return {}; }
  // A function component has no layout of its own: it asks for its rendered element's.
  virtual bool layout_from_child() const { return false; }
  virtual void dispatch(const term::Event&) {}
  virtual void before_draw(Rect, widgets::Buffer&) {}
  virtual void after_draw(Rect, widgets::Buffer&) {}
  // Removal: runs clean-up handlers and drops hook state. Called once, children first.
  virtual void unmount() {}
};

template <class Props, class Make>
struct PropsBody final : ElementBody {
  PropsBody(Props p, Make m) : props(std::move(p)), make(std::move(m)) {}
  std::unique_ptr<ComponentBase> create() override { return make(); }
  Props props;
  Make make;
};

template <class C>
inline constexpr TypeTag struct_tag{type_name<C>()};

}  // namespace detail

template <class Props>
class StructComponent : public detail::ComponentBase {
 public:
  using props_type = Props;
  // Takes the props of this update (called at mount and at every update of the parent).
  virtual void update(Props props, UpdateContext& ctx) = 0;

 private:
  void update_erased(detail::ElementBody& body, UpdateContext& ctx) final {
    auto& typed = static_cast<detail::PropsBody<Props, std::unique_ptr<detail::ComponentBase> (*)()>&>(body);
    update(std::move(typed.props), ctx);
  }
};

// An element of the struct component C (default-constructible, derived from
// StructComponent<Props>).
template <class C>
Element element(typename C::props_type props) {
  using Props = typename C::props_type;
  using Make = std::unique_ptr<detail::ComponentBase> (*)();
  Make make = [] { return std::unique_ptr<detail::ComponentBase>(std::make_unique<C>()); };
  return Element::make(&detail::struct_tag<C>, std::make_unique<detail::PropsBody<Props, Make>>(std::move(props), make));
}

}  // namespace scrivly::ui
