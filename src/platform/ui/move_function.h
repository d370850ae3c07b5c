#pragma once
// MoveFunction<R(Args...)>: a callable holder that, unlike std::function, accepts move-only
// callables (lambdas owning unique_ptrs, channels, other MoveFunctions). An empty one must not
// be called. Calling is allowed through a const reference; the callable itself may mutate its
// captures, as with std::function.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace scrivly::ui {

template <class Signature>
class MoveFunction;

template <class R, class... Args>
class MoveFunction<R(Args...)> {
 public:
  MoveFunction() = default;
  MoveFunction(std::nullptr_t) {}  // NOLINT: an empty function

  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, MoveFunction> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
  MoveFunction(F&& f)  // NOLINT: implicit, like std::function
      : impl_(std::make_unique<Impl<std::decay_t<F>>>(std::forward<F>(f))) {}

  MoveFunction(MoveFunction&&) noexcept = default;
  MoveFunction& operator=(MoveFunction&&) noexcept = default;
  MoveFunction(const MoveFunction&) = delete;
  MoveFunction& operator=(const MoveFunction&) = delete;

  explicit operator bool() const { return impl_ != nullptr; }

  R operator()(Args... args) const { return impl_->call(std::forward<Args>(args)...); }

 private:
  struct Base {
    virtual ~Base() = default;
    virtual R call(Args&&... args) = 0;
  };
  template <class F>
  struct Impl final : Base {
    template <class G>
    explicit Impl(G&& g) : f(std::forward<G>(g)) {}
    R call(Args&&... args) override {
      if constexpr (std::is_void_v<R>) {
        std::invoke(f, std::forward<Args>(args)...);
      } else {
        return std::invoke(f, std::forward<Args>(args)...);
      }
    }
    F f;
  };

  std::unique_ptr<Base> impl_;
};

}  // namespace scrivly::ui
