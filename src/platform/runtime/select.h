#pragma once
// Waits for whichever of several awaitables finishes first and cancels the others. When
// several are ready at once the winner is chosen at random (the branches are started in a
// random order each time). The result is a variant whose index names the winner; a void
// branch gives Unit. An exception from the winning branch is rethrown.
//   auto r = co_await rt::select(token.cancelled(), interval.tick());
//   if (r.index() == 0) ...
// A branch that loses after it has already taken something (a channel value, a permit) loses
// it, so use branches that give nothing away until they win (waits, ticks, wakes).

#include "platform/runtime/runtime.h"

#include <asio/co_spawn.hpp>
#include <asio/experimental/deferred.hpp>
#include <asio/experimental/parallel_group.hpp>
#include <asio/use_awaitable.hpp>

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <utility>
#include <variant>

namespace scrivly::rt {

namespace detail {

template <class Variant>
struct BranchOutcome {
  std::optional<Variant> value;
  std::exception_ptr error;
};

template <std::size_t I, class Variant, class T>
Awaitable<void> run_branch(Awaitable<T> branch, BranchOutcome<Variant>& outcome) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(branch);
      outcome.value.emplace(std::in_place_index<I>, Unit{});
    } else {
      outcome.value.emplace(std::in_place_index<I>, co_await std::move(branch));
    }
  } catch (...) {
    outcome.error = std::current_exception();
  }
}

struct NumberedBranch {
  std::size_t index;
  Awaitable<void> body;
};

template <std::size_t... J>
Awaitable<std::size_t> race(std::array<NumberedBranch, sizeof...(J)>& branches, std::index_sequence<J...>) {
  auto executor = co_await asio::this_coro::executor;
  // Named locals, not temporaries inside the co_await expression (g++ 12).
  auto group = asio::experimental::make_parallel_group(
      asio::co_spawn(executor, std::move(branches[J].body), asio::experimental::deferred)...);
  auto wait = group.async_wait(asio::experimental::wait_for_one(), asio::use_awaitable);
  auto result = co_await std::move(wait);
  co_return branches[std::get<0>(result)[0]].index;
}

template <class Variant, class... Ts, std::size_t... I>
Awaitable<Variant> select_impl(std::index_sequence<I...>, Awaitable<Ts>... branches) {
  constexpr std::size_t count = sizeof...(Ts);
  std::array<BranchOutcome<Variant>, count> outcomes;
  std::array<NumberedBranch, count> started{
      NumberedBranch{I, run_branch<I, Variant, Ts>(std::move(branches), outcomes[I])}...};
  for (std::size_t k = count - 1; k > 0; --k)  // Fisher-Yates shuffle of the start order
    std::swap(started[k], started[Runtime::shared().random() % (k + 1)]);
  const std::size_t winner = co_await race(started, std::make_index_sequence<count>{});
  if (outcomes[winner].error) std::rethrow_exception(outcomes[winner].error);
  co_return std::move(*outcomes[winner].value);
}

}  // namespace detail

template <class... Ts>
  requires(sizeof...(Ts) >= 2)
Awaitable<std::variant<Output<Ts>...>> select(Awaitable<Ts>... branches) {
  return detail::select_impl<std::variant<Output<Ts>...>, Ts...>(std::index_sequence_for<Ts...>{},
                                                                   std::move(branches)...);
}

}  // namespace scrivly::rt
