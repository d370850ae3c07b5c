#pragma once
// Handler<R(Args...)>: a move-only callback carried in component props. A default-constructed
// handler is "the default handler": calling it does nothing (and returns R{}), and
// is_default() tells it apart from any handler a caller passed, even one that does nothing.
//
//   struct DialogProps { Handler<void()> on_close; };
//   DialogProps{};                              // on_close.is_default() == true
//   DialogProps{.on_close = [] {}};             // on_close.is_default() == false

#include <type_traits>
#include <utility>

#include "platform/ui/move_function.h"

namespace scrivly::ui {

template <class Signature>
class Handler;

template <class R, class... Args>
class Handler<R(Args...)> {
 public:
  Handler() = default;

  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Handler> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
  Handler(F&& f) : fn_(std::forward<F>(f)) {}  // NOLINT: implicit from any callable

  static Handler default_handler() { return Handler(); }

  bool is_default() const { return !fn_; }

  R operator()(Args... args) const {
    if (!fn_) {
      if constexpr (std::is_void_v<R>) {
        return;
      } else {
        return R{};
      }
    }
    return fn_(std::forward<Args>(args)...);
  }

 private:
  MoveFunction<R(Args...)> fn_;
};

}  // namespace scrivly::ui
