/*
 * Checks two wake-up primitives, Notify and Waker, mostly by racing a wait against a timeout. A
 * wake that finds nobody waiting is kept, but several of them merge into one, so a second wait
 * runs into its limit. notify_waiters differs: it reaches the tasks waiting at that moment and
 * leaves nothing behind. Waits that should succeed get a generous 2 s limit, and those that should
 * expire get 10 or 20 ms.
 */
#include "platform/runtime/notify.h"

#include "platform/runtime/runtime_testing.h"
#include "platform/runtime/select.h"
#include "platform/runtime/waker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace scrivly::rt {
namespace {

using namespace testing;

// 0 when the wait ended first, 1 when `limit` passed first.
Awaitable<std::size_t> wait_or_time_out(Awaitable<void> wait, Clock::duration limit) {
  auto timeout = sleep(limit);
  auto which = co_await select(std::move(wait), std::move(timeout));
  co_return which.index();
}

Awaitable<void> wait_notified(std::shared_ptr<Notify> notify) { co_await notify->notified(); }

TEST(Notify, StoresOnePermitForTheNextWait) {
  auto notify = std::make_shared<Notify>();
  notify->notify_one();
  notify->notify_one();
  EXPECT_EQ(block_on(wait_or_time_out(wait_notified(notify), 2s)), 0u);
  EXPECT_EQ(block_on(wait_or_time_out(wait_notified(notify), 20ms)), 1u);  // coalesced into one
}

TEST(Notify, NotifyWaitersWakesEveryoneAndStoresNothing) {
  auto notify = std::make_shared<Notify>();
  std::vector<JoinHandle<void>> waiters;
  for (int i = 0; i < 3; ++i) waiters.push_back(spawn(wait_notified(notify)));
  // All three must be waiting before the call below: notify_waiters stores nothing, so a task that
  // came later would never wake.
  ASSERT_TRUE(eventually([&] { return notify->waiter_count() == 3; }));
  notify->notify_waiters();
  for (auto& waiter : waiters) EXPECT_TRUE(eventually([&] { return waiter.is_finished(); }));
  EXPECT_FALSE(notify->try_notified());
}

TEST(Notify, CancelledWaitTakesNoWake) {
  auto notify = std::make_shared<Notify>();
  // The timeout wins and select cancels the wait. If that wait stayed registered, it would swallow
  // the notify_one below and try_notified would find no permit.
  EXPECT_EQ(block_on(wait_or_time_out(wait_notified(notify), 10ms)), 1u);
  notify->notify_one();  // nobody waits now: stored
  EXPECT_TRUE(notify->try_notified());
  EXPECT_FALSE(notify->try_notified());
}

TEST(Waker, WakeBeforeTheWaitIsNotLost) {
  Waker waker;
  waker.wake();
  EXPECT_EQ(block_on(wait_or_time_out(waker.wait(), 2s)), 0u);
}

TEST(Waker, WakesCoalesce) {
  Waker waker;
  for (int i = 0; i < 5; ++i) waker.wake();
  EXPECT_EQ(block_on(wait_or_time_out(waker.wait(), 2s)), 0u);
  EXPECT_EQ(block_on(wait_or_time_out(waker.wait(), 20ms)), 1u);
}

// A loop that sleeps on the waker until told to stop, counting its wake-ups.
Awaitable<int> wake_loop(Waker waker, std::shared_ptr<std::atomic<bool>> stop) {
  int wakeups = 0;
  while (!stop->load()) {
    co_await waker.wait();
    ++wakeups;
  }
  co_return wakeups;
}

TEST(Waker, WakesFromManyThreadsReachTheLoop) {
  Waker waker;
  auto stop = std::make_shared<std::atomic<bool>>(false);
  auto loop = spawn(wake_loop(waker, stop));
  std::vector<std::thread> wakers;
  // Each thread wakes through its own copy of the waker, and the loop waits on another, so copies
  // have to share one state.
  for (int t = 0; t < 4; ++t)
    wakers.emplace_back([waker] {
      for (int i = 0; i < 200; ++i) waker.wake();
    });
  for (auto& thread : wakers) thread.join();
  // The flag is set before the last wake; in the reverse order the loop could use up that wake,
  // still read false and sleep forever.
  stop->store(true);
  waker.wake();  // the last wake after the flag is set must end the loop
  const int wakeups = block_on(join_value(std::move(loop)));
  EXPECT_GE(wakeups, 1);
  // A wake ends at most one wait, so 4 * 200 + 1 = 801 is the ceiling; merged wakes only lower the
  // count.
  EXPECT_LE(wakeups, 801);
}

}  // namespace
}  // namespace scrivly::rt
