// A cancelled wait resumes its coroutine at once, even when its completer has already taken it
// and completes it later (from another thread, after the coroutine's executor is gone).

#include "platform/runtime/completion.h"
#include "platform/runtime/task_error.h"

#include <gtest/gtest.h>

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>

#include <exception>
#include <memory>
#include <optional>
#include <thread>

namespace scrivly::rt::detail {
namespace {

using Taken = std::shared_ptr<std::optional<Waiter<int>>>;

Awaitable<void> wait_on(Taken taken, std::shared_ptr<std::optional<int>> got) {
  auto operation = suspend<int>([taken](Waiter<int> waiter) { taken->emplace(std::move(waiter)); });
  got->emplace(co_await std::move(operation));
}

TEST(Waiter, ACancelledWaitResumesAtOnceAndALateCompletionTouchesNothing) {
  auto taken = std::make_shared<std::optional<Waiter<int>>>();
  auto got = std::make_shared<std::optional<int>>();
  std::exception_ptr ended;
  bool done = false;
  {
    asio::io_context io;
    asio::cancellation_signal cancel;
    asio::co_spawn(io, wait_on(taken, got), asio::bind_cancellation_slot(cancel.slot(), [&](std::exception_ptr e) {
                     ended = e;
                     done = true;
                   }));
    io.poll();
    ASSERT_TRUE(taken->has_value()) << "the operation has started";
    cancel.emit(asio::cancellation_type::terminal);  // the completer keeps its waiter
    io.poll();
    ASSERT_TRUE(done) << "the coroutine was resumed by the cancellation itself";
  }
  EXPECT_TRUE(is_cancellation(ended));
  // The executor is gone: the completion must drop the value without posting anywhere.
  std::thread late([taken] { std::move(**taken).complete(7); });
  late.join();
  EXPECT_FALSE(got->has_value());
}

TEST(Waiter, DeliverLeavesTheValueWhenTheCoroutineWasCancelledFirst) {
  auto taken = std::make_shared<std::optional<Waiter<int>>>();
  auto got = std::make_shared<std::optional<int>>();
  asio::io_context io;
  asio::cancellation_signal cancel;
  asio::co_spawn(io, wait_on(taken, got), asio::bind_cancellation_slot(cancel.slot(), [](std::exception_ptr) {}));
  io.poll();
  cancel.emit(asio::cancellation_type::terminal);
  int value = 7;
  EXPECT_FALSE(std::move(**taken).deliver(value));
  EXPECT_EQ(value, 7);
  io.poll();
  EXPECT_FALSE(got->has_value());
}

}  // namespace
}  // namespace scrivly::rt::detail
