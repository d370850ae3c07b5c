#pragma once
// Blocking work (file I/O, decompression, model loading) on the runtime's blocking pool.
//   auto work = [path] { return read_file(path); };
//   std::string text = co_await rt::spawn_blocking(std::move(work));
// (The work is a named local: g++ 12 destroys a closure made inside a co_await operand twice.)
// An exception thrown by the work is rethrown in the awaiting coroutine. Cancelling the
// awaiting coroutine does not stop the work: it runs to its end and its result is dropped.

#include "platform/runtime/oneshot.h"
#include "platform/runtime/runtime.h"

#include <asio/post.hpp>

#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

namespace scrivly::rt {

template <class F>
Awaitable<std::invoke_result_t<F&>> spawn_blocking(F work) {
  using R = std::invoke_result_t<F&>;
  using Outcome = std::variant<Output<R>, std::exception_ptr>;
  auto [sender, receiver] = oneshot<Outcome>();
  asio::post(Runtime::shared().blocking_pool(), [work = std::move(work), sender = std::move(sender)]() mutable {
    try {
      if constexpr (std::is_void_v<R>) {
        work();
        std::move(sender).send(Outcome(std::in_place_index<0>, Unit{}));
      } else {
        std::move(sender).send(Outcome(std::in_place_index<0>, work()));
      }
    } catch (...) {
      std::move(sender).send(Outcome(std::in_place_index<1>, std::current_exception()));
    }
  });
  std::optional<Outcome> outcome = co_await receiver.recv();
  if (!outcome) throw std::runtime_error("blocking work was dropped");
  if (outcome->index() == 1) std::rethrow_exception(std::get<1>(std::move(*outcome)));
  if constexpr (!std::is_void_v<R>) co_return std::get<0>(std::move(*outcome));
}

}  // namespace scrivly::rt
