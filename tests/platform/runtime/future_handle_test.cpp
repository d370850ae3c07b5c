/*
 * Checks that a FutureHandle owns both a running coroutine and the callback that takes its result.
 * A future that completes passes its result to the callback, while destroying the handle first
 * cancels the coroutine and suppresses the call. If the callback is already running, the
 * destructor waits for it, except when the callback itself drops the handle. State shared with
 * coroutines and callbacks sits behind shared_ptr, so it outlives whichever side ends first.
 */
#include "platform/runtime/future_handle.h"

#include "platform/runtime/notify.h"
#include "platform/runtime/runtime_testing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace scrivly::rt {
namespace {

using namespace testing;

Awaitable<int> value_after(Clock::duration delay, int value) {
  co_await sleep(delay);
  co_return value;
}

TEST(FutureHandle, ReportsTheResult) {
  auto value = std::make_shared<std::atomic<int>>(0);
  FutureHandle handle = start_future(value_after(1ms, 7), [value](TaskResult<int> result) { value->store(*result); });
  ASSERT_TRUE(eventually([&] { return handle.is_finished(); }));
  EXPECT_EQ(value->load(), 7);
}

TEST(FutureHandle, DestroyingItCancelsTheFutureAndItsCallback) {
  auto calls = std::make_shared<std::atomic<int>>(0);
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  // The flag is a parameter because the coroutine frame keeps its own copy of parameters, while a
  // lambda's captures stay in the closure.
  auto body = [](std::shared_ptr<std::atomic<bool>> cancelled) -> Awaitable<int> {
    struct OnUnwind {
      std::shared_ptr<std::atomic<bool>> flag;
      ~OnUnwind() { flag->store(true); }
    } unwind{cancelled};
    co_await sleep(30s);
    co_return 1;
  };
  {
    FutureHandle handle = start_future(body(cancelled), [calls](TaskResult<int>) { calls->fetch_add(1); });
    // Lets the coroutine reach its sleep, so that unwind exists when the handle goes; the 30 s
    // sleep leaves cancellation as the way out.
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_TRUE(eventually([&] { return cancelled->load(); }));  // the coroutine unwound
  std::this_thread::sleep_for(10ms);
  EXPECT_EQ(calls->load(), 0);
}

// Destroys handles at all points around their future's completion: once the destructor has
// returned, a callback must neither start nor still be running.
TEST(FutureHandle, DestructionRacingCompletionNeverLeavesACallbackBehind) {
  struct Probe {
    std::atomic<bool> destroyed{false};
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> late{false};
  };
  int delivered = 0;
  for (int round = 0; round < 300; ++round) {
    auto probe = std::make_shared<Probe>();
    {
      FutureHandle handle = start_future(value_after(0ms, round), [probe](TaskResult<int>) {
        if (probe->destroyed.load()) probe->late.store(true);
        probe->started.store(true);
        // Keeps the callback busy for 200 microseconds so that some destructors run while it is
        // still inside.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        probe->finished.store(true);
      });
      // Sweeps the moment of destruction from 0 to 490 microseconds in steps of 10; round 57, for
      // example, waits 7 * 10 = 70.
      std::this_thread::sleep_for(std::chrono::microseconds(round % 50 * 10));
    }
    probe->destroyed.store(true);
    // Either the callback never began or it ran to its end; started without finished would mean
    // the destructor returned while it was running.
    EXPECT_EQ(probe->started.load(), probe->finished.load()) << "round " << round;
    if (probe->started.load()) ++delivered;
    // Gives a callback that wrongly starts after destruction time to set late before it is read.
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    EXPECT_FALSE(probe->late.load()) << "round " << round;
  }
  // Both outcomes happened, so the race was really exercised.
  EXPECT_GT(delivered, 0);
  EXPECT_LT(delivered, 300);
}

TEST(FutureHandle, CallbackMayDestroyItsOwnHandle) {
  struct Owner {
    FutureHandle handle;
    std::atomic<bool> done{false};
  };
  auto owner = std::make_shared<Owner>();
  // Holds the future back until owner->handle is assigned, since the callback writes that same
  // member from another thread.
  auto stored = std::make_shared<Notify>();
  auto finish_once_stored = [](std::shared_ptr<Notify> stored) -> Awaitable<int> {
    co_await stored->notified();
    co_return 1;
  };
  owner->handle = start_future(finish_once_stored(stored), [owner](TaskResult<int>) {
    owner->handle = FutureHandle();  // must not wait for itself
    owner->done.store(true);
  });
  stored->notify_one();
  EXPECT_TRUE(eventually([&] { return owner->done.load(); }));
}

}  // namespace
}  // namespace scrivly::rt
