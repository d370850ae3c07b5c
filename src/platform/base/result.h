#pragma once
// Result<T, E>: a value or an error, the return type of every fallible operation.

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace scrivly {

template <class E>
struct Err {
  E error;
};
template <class E>
Err(E) -> Err<E>;

// Wraps an error so that it converts to any Result<T, E>.
template <class E>
Err<std::decay_t<E>> err(E&& e) {
  return Err<std::decay_t<E>>{std::forward<E>(e)};
}

struct Unit {
  friend bool operator==(Unit, Unit) = default;
};

template <class T, class E>
class [[nodiscard]] Result {
 public:
  using value_type = T;
  using error_type = E;

  Result() requires std::is_default_constructible_v<T> : data_(std::in_place_index<0>) {}
  template <class U = T>
    requires std::is_constructible_v<T, U&&> && (!std::is_same_v<std::decay_t<U>, Result>)
  Result(U&& value) : data_(std::in_place_index<0>, std::forward<U>(value)) {}
  template <class G>
    requires std::is_constructible_v<E, G&&>
  Result(Err<G> e) : data_(std::in_place_index<1>, std::move(e.error)) {}

  bool ok() const { return data_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { assert(ok()); return std::get<0>(data_); }
  const T& value() const& { assert(ok()); return std::get<0>(data_); }
  T&& value() && { assert(ok()); return std::get<0>(std::move(data_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  E& error() & { assert(!ok()); return std::get<1>(data_); }
  const E& error() const& { assert(!ok()); return std::get<1>(data_); }
  E&& error() && { assert(!ok()); return std::get<1>(std::move(data_)); }

  template <class U>
  T value_or(U&& fallback) const& { return ok() ? value() : static_cast<T>(std::forward<U>(fallback)); }

  // Converts the error with f, keeping the value.
  template <class F>
  auto map_error(F&& f) && -> Result<T, std::invoke_result_t<F, E&&>> {
    if (ok()) return std::move(*this).value();
    return Err{std::forward<F>(f)(std::move(*this).error())};
  }

 private:
  std::variant<T, E> data_;
};

template <class E>
using Status = Result<Unit, E>;

}  // namespace scrivly

// Returns the error of a Result expression from the enclosing function, converted by the
// function's own Result constructor.
#define SCRIVLY_TRY_CONCAT_(a, b) a##b
#define SCRIVLY_TRY_NAME_(line) SCRIVLY_TRY_CONCAT_(scrivly_try_, line)
#define SCRIVLY_TRY(expr)                                                   \
  do {                                                                      \
    auto&& SCRIVLY_TRY_NAME_(__LINE__) = (expr);                            \
    if (!SCRIVLY_TRY_NAME_(__LINE__).ok())                                  \
      return ::scrivly::err(std::move(SCRIVLY_TRY_NAME_(__LINE__)).error()); \
  } while (0)
// Declares `var` from the value of a Result expression, or returns its error.
#define SCRIVLY_TRY_ASSIGN(var, expr)                                     \
  auto SCRIVLY_TRY_NAME_(__LINE__) = (expr);                              \
  if (!SCRIVLY_TRY_NAME_(__LINE__).ok())                                  \
    return ::scrivly::err(std::move(SCRIVLY_TRY_NAME_(__LINE__)).error()); \
  var = std::move(SCRIVLY_TRY_NAME_(__LINE__)).value()
