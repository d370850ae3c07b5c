#include "platform/runtime/time.h"

#include "platform/runtime/runtime_testing.h"

#include <gtest/gtest.h>

#include <vector>

namespace scrivly::rt {
namespace {

using namespace testing;

Awaitable<double> timed_sleep(Clock::duration duration) {
  const auto start = Clock::now();
  co_await sleep(duration);
  co_return seconds_since(start);
}

TEST(Sleep, WaitsAtLeastItsDuration) { EXPECT_GE(block_on(timed_sleep(20ms)), 0.020); }

TEST(Sleep, IsCancelledWithItsTask) {
  auto handle = spawn(timed_sleep(30s));
  const auto start = Clock::now();
  handle.abort();
  ASSERT_TRUE(eventually([&] { return handle.is_finished(); }));
  EXPECT_LT(seconds_since(start), 5.0);
}

// Elapsed times, in periods, from the interval's start to each tick.
Awaitable<std::vector<double>> tick_times(Clock::duration period, Clock::duration stall_after_first) {
  Interval interval(period);
  const auto start = Clock::now();
  std::vector<double> ticks;
  auto in_periods = [&] { return (Clock::now() - start) / std::chrono::duration<double>(period); };
  co_await interval.tick();
  ticks.push_back(in_periods());
  co_await sleep(stall_after_first);
  for (int i = 0; i < 2; ++i) {
    co_await interval.tick();
    ticks.push_back(in_periods());
  }
  co_return ticks;
}

// Periods are long enough that a busy machine's wake-up delays stay well inside the margins.
TEST(Interval, FirstTickIsImmediateAndTicksFollowTheSchedule) {
  const auto ticks = block_on(tick_times(200ms, 0ms));
  EXPECT_LT(ticks[0], 0.5);
  EXPECT_GE(ticks[1], 1.0);
  EXPECT_LT(ticks[1], 1.5);
  EXPECT_GE(ticks[2], 2.0);
  EXPECT_LT(ticks[2], 2.5);
}

TEST(Interval, MissedTicksAreSkippedNotMadeUp) {
  // Stalled for 3.5 periods after the first tick: one late tick at once, then the next point
  // of the original schedule (4 periods), not a burst of the three missed ticks.
  const auto ticks = block_on(tick_times(200ms, 700ms));
  EXPECT_GE(ticks[1], 3.5);
  EXPECT_LT(ticks[1], 3.95);
  EXPECT_GE(ticks[2], 4.0);
  EXPECT_LT(ticks[2], 4.5);
}

Awaitable<Clock::time_point> second_scheduled_tick(Clock::time_point start, Clock::duration period) {
  Interval interval(start, period);
  co_await interval.tick();
  co_await sleep(period * 5 / 2);
  co_await interval.tick();
  co_return co_await interval.tick();
}

TEST(Interval, TicksGiveTheirScheduledTimes) {
  const auto start = Clock::now();
  EXPECT_EQ(block_on(second_scheduled_tick(start, 200ms)), start + 600ms);
}

}  // namespace
}  // namespace scrivly::rt
