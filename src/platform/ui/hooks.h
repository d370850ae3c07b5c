#pragma once
// Function components and their hooks.
//
//   Element Counter(Hooks& hooks, CounterProps props) {
//     State<int> count = hooks.use_state(props.start);
//     hooks.use_events([count](const term::Event& e) mutable {
//       if (auto* key = term::as_key(e); key && key->is_press() && key->is_char('+'))
//         count.write([](int& n) { ++n; });
//     });
//     return text({.text = widgets::Text(std::to_string(count.get()))});
//   }
//   Element e = component<Counter>({.start = 1});
//
// Props structs: give every member of class type a `{}` initializer (Handler<void()> on_close{};)
// so that designated initializers that leave it out compile without warnings.
//
// The body runs at every update of the tree (every frame). Hooks are identified by the order
// of the calls: a component must call the same hooks in the same order at every render (a
// change throws std::logic_error). Handlers given to use_events, use_on_unmount,
// use_before_draw and use_after_draw are replaced by each render's.
//
// Event dispatch order (Tree::dispatch): every event goes to every live handler in tree
// pre-order: first the handlers of a component's own use_events calls, in call order, then its
// children, in order, each with its whole subtree. Children that their parent did not update in
// the latest update (the content of a closed Modal) receive nothing. A handler sees the props it
// captured at its render; state read through a State handle is the live value. So with a page
// whose body registers its own handler and renders [SearchInput, Dialog], the page's handler
// runs first, then the input's, then the dialog's.
//
// Futures (use_future, use_async_effect) are in async_hooks.h.
//
// Errors in the use of hooks (a changed call order, a missing context) throw std::logic_error
// naming the component.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/term/event.h"
#include "platform/ui/component.h"
#include "platform/ui/exit_handle.h"
#include "platform/ui/hash.h"
#include "platform/ui/router.h"
#include "platform/ui/state.h"
#include "platform/ui/tree_core.h"

namespace scrivly::ui {

namespace detail {

struct AsyncHookAccess;

struct HookSlot {
  virtual ~HookSlot() = default;
};

template <class T>
struct ValueSlot final : HookSlot {
  template <class... A>
  explicit ValueSlot(A&&... args) : value(std::forward<A>(args)...) {}
  T value;
};

struct StateSlotBase : HookSlot {
  std::shared_ptr<StateCellBase> cell;
  ~StateSlotBase() override {
    if (cell) cell->kill();
  }
};

template <class Deps, class T>
struct MemoSlot final : HookSlot {
  std::optional<Deps> deps;
  std::optional<T> value;
};

template <class Deps>
struct EffectSlot final : HookSlot {
  std::optional<Deps> deps;
};

struct EventSlot final : HookSlot {
  MoveFunction<void(const term::Event&)> handler;
};

struct DrawSlot final : HookSlot {
  bool after = false;
  MoveFunction<void(Rect, widgets::Buffer&)> handler;
};

struct UnmountSlot final : HookSlot {
  MoveFunction<void()> handler;
};

struct HookStore {
  std::vector<std::unique_ptr<HookSlot>> slots;
  std::vector<EventSlot*> events;
  std::vector<DrawSlot*> draws;
  std::vector<UnmountSlot*> unmounts;
  bool rendered = false;
};

}  // namespace detail

class Hooks {
 public:
  // A state cell, created with `initial` on the first render.
  template <class T>
  State<std::decay_t<T>> use_state(T&& initial) {
    using V = std::decay_t<T>;
    return use_state_with([&] { return V(std::forward<T>(initial)); });
  }
  // A state cell, created with init() on the first render only.
  template <class F>
  auto use_state_with(F&& init) -> State<std::decay_t<std::invoke_result_t<F&>>> {
    using V = std::decay_t<std::invoke_result_t<F&>>;
    auto& slot = next<StateSlot<V>>([&] {
      auto s = std::make_unique<StateSlot<V>>();
      auto cell = std::make_shared<detail::StateCell<V>>(core_.signal, init());
      s->cell = cell;
      s->handle = State<V>(std::move(cell));
      return s;
    });
    return slot.handle;
  }

  // A value kept between renders, changed freely by the component; changing it redraws nothing.
  template <class T>
  std::decay_t<T>& use_ref(T&& initial) {
    using V = std::decay_t<T>;
    return use_ref_with([&] { return V(std::forward<T>(initial)); });
  }
  template <class F>
  auto use_ref_with(F&& init) -> std::decay_t<std::invoke_result_t<F&>>& {
    using V = std::decay_t<std::invoke_result_t<F&>>;
    return next<detail::ValueSlot<V>>([&] { return std::make_unique<detail::ValueSlot<V>>(init()); }).value;
  }

  // compute() on the first render and whenever `deps` differs (operator!=) from the last
  // computation's; otherwise the stored result.
  template <class Deps, class F>
  const auto& use_memo(const Deps& deps, F&& compute) {
    using T = std::decay_t<std::invoke_result_t<F&>>;
    auto& slot = next<detail::MemoSlot<Deps, T>>([] { return std::make_unique<detail::MemoSlot<Deps, T>>(); });
    if (!slot.deps || *slot.deps != deps) {
      slot.value.reset();
      slot.value.emplace(compute());
      slot.deps = deps;
    }
    return *slot.value;
  }

  // effect() now, during the render, on the first render and whenever `deps` differs from the
  // last run's.
  template <class Deps, class F>
  void use_effect(const Deps& deps, F&& effect) {
    auto& slot = next<detail::EffectSlot<Deps>>([] { return std::make_unique<detail::EffectSlot<Deps>>(); });
    if (!slot.deps || *slot.deps != deps) {
      slot.deps = deps;
      effect();
    }
  }

  // The nearest provided value of type T; throws std::logic_error when none is provided. The
  // reference is valid during this render: copy what a handler or future keeps.
  template <class T>
  const T& use_context() {
    const T* value = use_optional_context<T>();
    if (!value) {
      throw std::logic_error("no " + std::string(detail::type_name<T>()) + " provided above " + std::string(name_));
    }
    return *value;
  }
  // The nearest provided value of type T, or null.
  template <class T>
  const T* use_optional_context() {
    return static_cast<const T*>(core_.find_context(typeid(T)));
  }

  // The terminal-event handler of this render (every event except Ctrl+C; see dispatch order).
  void use_events(MoveFunction<void(const term::Event&)> handler);

  // Run once, with the handler of the last render, when the component is removed (also when
  // the whole tree is dropped at the end). Children's handlers run before their parent's.
  void use_on_unmount(MoveFunction<void()> handler);

  // Run just before this component (and its children) draw, and just after, with the
  // component's area and the frame buffer; for decorations such as scrollbars.
  void use_before_draw(MoveFunction<void(Rect, widgets::Buffer&)> handler);
  void use_after_draw(MoveFunction<void(Rect, widgets::Buffer&)> handler);

  ExitHandle use_exit() { return ExitHandle(core_.exit); }
  // The router above this component; throws std::logic_error outside a router.
  RouterHandle use_router() { return use_context<RouterHandle>(); }
  // The current entry's route state when it is a T, else null.
  template <class T>
  std::shared_ptr<const T> use_route_state() {
    return use_router().state<T>();
  }

  // A value of type T shared by the hook calls of this one render of the component, made fresh
  // at every render: for hooks that check their calls against each other.
  template <class T>
  T& render_local() {
    for (auto& [type, value] : render_locals_)
      if (type == typeid(T)) return *static_cast<T*>(value.get());
    auto value = std::make_shared<T>();
    T& ref = *value;
    render_locals_.emplace_back(typeid(T), std::move(value));
    return ref;
  }
  // The component's name, for the messages of errors in its use of hooks.
  std::string_view component_name() const { return name_; }

  // The terminal's size, updated on resize.
  Size use_terminal_size() const { return core_.terminal_size; }
  // Shows the terminal cursor at (x, y) (screen cells) in this frame; hidden when no component
  // asks. The last request of a frame wins.
  void request_cursor(std::uint16_t x, std::uint16_t y) { core_.cursor = CursorPosition{x, y}; }
  // The area this component was drawn in in the previous frame (all zero before its first).
  Rect use_previous_area() const { return node_.last_area(); }

 private:
  friend class HookRunner;
  friend struct detail::AsyncHookAccess;
  template <class T>
  struct StateSlot final : detail::StateSlotBase {
    State<T> handle;
  };

  Hooks(detail::TreeCore& core, detail::Node& node, detail::HookStore& store, std::string_view name)
      : core_(core), node_(node), store_(store), name_(name) {}

  template <class S, class Make>
  S& next(Make&& make) {
    if (index_ < store_.slots.size()) {
      auto* slot = dynamic_cast<S*>(store_.slots[index_].get());
      if (!slot) order_changed();
      ++index_;
      return *slot;
    }
    if (store_.rendered) order_changed();
    std::unique_ptr<S> created = make();
    S& ref = *created;
    store_.slots.push_back(std::move(created));
    ++index_;
    return ref;
  }
  [[noreturn]] void order_changed() const;
  void finish() const;

  detail::TreeCore& core_;
  detail::Node& node_;
  detail::HookStore& store_;
  std::string_view name_;
  std::size_t index_ = 0;
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> render_locals_;
};

namespace detail {

// Removes the hook state of a function component: unmount handlers first, then the slots in
// reverse order (state cells die, futures are cancelled).
void unmount_hooks(HookStore& store);
void dispatch_hooks(HookStore& store, const term::Event& event);
void run_draw_hooks(HookStore& store, bool after, Rect area, widgets::Buffer& buffer);

template <auto Fn, class P>
inline constexpr TypeTag function_tag{function_name<Fn>()};

}  // namespace detail

// Runs a function component's body with its hooks (used by FunctionComponent).
class HookRunner {
 public:
  template <class Body>
  static Element run(UpdateContext& ctx, detail::HookStore& store, std::string_view name, Body&& body) {
    Hooks hooks(ctx.core_, ctx.node_, store, name);
    Element out = std::forward<Body>(body)(hooks);
    hooks.finish();
    store.rendered = true;
    return out;
  }
};

template <auto Fn, class P>
class FunctionComponent final : public detail::ComponentBase {
 public:
  void update_erased(detail::ElementBody& body, UpdateContext& ctx) override {
    Element child;
    if constexpr (std::is_void_v<P>) {
      child = HookRunner::run(ctx, store_, detail::function_tag<Fn, P>.name, [](Hooks& h) { return Element(Fn(h)); });
    } else {
      auto& typed = static_cast<detail::PropsBody<P, Make>&>(body);
      child = HookRunner::run(ctx, store_, detail::function_tag<Fn, P>.name, [&](Hooks& h) { return Element(Fn(h, std::move(typed.props))); });
    }
    std::vector<Element> children;
    children.push_back(std::move(child));
    ctx.set_children(std::move(children));
  }
  void draw(DrawContext& ctx) override { ctx.draw_children_over(ctx.area()); }
  bool layout_from_child() const override { return true; }
  void dispatch(const term::Event& event) override { detail::dispatch_hooks(store_, event); }
  void before_draw(Rect area, widgets::Buffer& buffer) override { detail::run_draw_hooks(store_, false, area, buffer); }
  void after_draw(Rect area, widgets::Buffer& buffer) override { detail::run_draw_hooks(store_, true, area, buffer); }
  void unmount() override { detail::unmount_hooks(store_); }

  using Make = std::unique_ptr<detail::ComponentBase> (*)();

 private:
  detail::HookStore store_;
};

namespace detail {
struct NoProps {};

// The props type of a function component: P for Element(Hooks&, P), void for Element(Hooks&).
template <class F>
struct ComponentProps : ComponentProps<decltype(&F::operator())> {};  // a lambda
template <class R, class A>
struct ComponentProps<R (*)(Hooks&, A)> {
  using type = std::decay_t<A>;
};
template <class R>
struct ComponentProps<R (*)(Hooks&)> {
  using type = void;
};
template <class R, class C, class A>
struct ComponentProps<R (C::*)(Hooks&, A) const> {
  using type = std::decay_t<A>;
};
template <class R, class C>
struct ComponentProps<R (C::*)(Hooks&) const> {
  using type = void;
};
template <auto Fn>
using props_t = typename ComponentProps<std::decay_t<decltype(Fn)>>::type;
}  // namespace detail

// An element of the function component Fn: Element Fn(Hooks&, Props). The props type is Fn's,
// so a braced list works: component<WarningModal>({.message = "...", .open = true}).
template <auto Fn>
  requires(!std::is_void_v<detail::props_t<Fn>>)
Element component(detail::props_t<Fn> props) {
  using P = detail::props_t<Fn>;
  using Component = FunctionComponent<Fn, P>;
  typename Component::Make make = [] { return std::unique_ptr<detail::ComponentBase>(std::make_unique<Component>()); };
  return Element::make(&detail::function_tag<Fn, P>,
                       std::make_unique<detail::PropsBody<P, typename Component::Make>>(std::move(props), make));
}

// An element of the function component Fn without props: Element Fn(Hooks&).
template <auto Fn>
  requires std::is_void_v<detail::props_t<Fn>>
Element component() {
  using Component = FunctionComponent<Fn, void>;
  typename Component::Make make = [] { return std::unique_ptr<detail::ComponentBase>(std::make_unique<Component>()); };
  return Element::make(&detail::function_tag<Fn, void>,
                       std::make_unique<detail::PropsBody<detail::NoProps, typename Component::Make>>(detail::NoProps{}, make));
}

}  // namespace scrivly::ui
