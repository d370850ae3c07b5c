#pragma once
// Loading a page's data in the background.
//
//   auto novel = use_init_state(hooks, [path] { return open_novel(path); });  // Awaitable<AppResult<Novel>>
//   if (novel.loading.get()) return component<Loading>({.tip = "加载中..."});
//
// The loading flag rises only when the initialiser has not finished 200 ms after it started, so
// a fast load never flashes a spinner. Starting a run clears the error of the previous one.
// Long blocking work belongs in a task of its own that the initialiser awaits.

#include <optional>
#include <type_traits>
#include <utility>

#include "error/app_error.h"
#include "hooks/init_run.h"
#include "platform/base/general_error.h"
#include "platform/ui/async_hooks.h"
#include "platform/ui/hash.h"
#include "platform/ui/hooks.h"

namespace scrivly {

namespace detail {
// The T of an initialiser returning rt::Awaitable<Result<T, E>>.
template <class Init>
using init_value_t = typename std::invoke_result_t<Init&>::value_type::value_type;
// The E of an initialiser returning rt::Awaitable<Result<T, E>>.
template <class Init>
using init_error_t = typename std::invoke_result_t<Init&>::value_type::error_type;

template <class T, class E>
InitState<T, E> use_init_cells(ui::Hooks& hooks) {
  ui::State<bool> loading = hooks.use_state(false);
  ui::State<std::optional<T>> value = hooks.use_state(std::optional<T>{});
  ui::State<std::optional<E>> error = hooks.use_state(std::optional<E>{});
  return InitState<T, E>{std::move(value), std::move(loading), std::move(error)};
}
}  // namespace detail

// Runs `init` once, at the component's first draw.
template <class Init>
auto use_init_state(ui::Hooks& hooks, Init init) -> InitState<detail::init_value_t<Init>, AppError> {
  using T = detail::init_value_t<Init>;
  auto state = detail::use_init_cells<T, AppError>(hooks);
  ui::use_future(hooks, [state, init = std::move(init)]() mutable {
    return run_initialiser<T, AppError>(state, std::move(init));
  });
  return state;
}

// Runs `init` at the first draw and again whenever the hash of `deps` changes; the previous run
// is abandoned (it stores nothing and its timer never raises the flag).
template <class Deps, class Init>
auto use_init_state_with_deps(ui::Hooks& hooks, Init init, const Deps& deps)
    -> InitState<detail::init_value_t<Init>, detail::init_error_t<Init>> {
  using T = detail::init_value_t<Init>;
  using E = detail::init_error_t<Init>;
  auto state = detail::use_init_cells<T, E>(hooks);
  ui::use_async_effect(hooks, ui::hash_of(deps), [state, init = std::move(init)]() mutable {
    return run_initialiser<T, E>(state, std::move(init));
  });
  return state;
}

}  // namespace scrivly
