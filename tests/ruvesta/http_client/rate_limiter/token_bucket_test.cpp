/*
 * A token bucket is exercised directly, without HTTP: `acquire` takes a token or waits, and a
 * refill adds tokens back up to the maximum. Copies share one bucket, which must keep refilling as
 * long as one of them lives. The tests cover the order of waiters, cancelled waiters, and an idle
 * bucket that uses no processor time. Long fill periods rule out a refill during a test, and short
 * ones are polled for, as exact timing would depend on the machine's load.
 */
#include "ruvesta/http_client/rate_limiter/token_bucket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/runtime/task.h"

namespace scrivly::ruvesta {
namespace {

using namespace std::chrono_literals;

TokenBucket make_bucket(std::uint64_t max_count, double fill_duration) {
  auto bucket = TokenBucket::create(RateLimit{max_count, fill_duration});
  EXPECT_TRUE(bucket.ok()) << bucket.error().display();
  return std::move(bucket).value();
}

// Waits until the bucket holds `tokens`. The limit only turns a hang into a failure.
bool eventually_holds(const TokenBucket& bucket, std::size_t tokens, std::chrono::milliseconds limit = 20s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (bucket.available_tokens() == tokens) return true;
    std::this_thread::sleep_for(5ms);
  }
  // One last look, in case the token arrived during the final sleep.
  return bucket.available_tokens() == tokens;
}

TEST(TokenBucket, StartsFullAndTokensTakenAreNotGivenBack) {
  // At an hour per token no refill can blur the count: 3 - 2 = 1.
  TokenBucket bucket = make_bucket(3, 3600);
  EXPECT_EQ(bucket.available_tokens(), 3u);
  rt::block_on(bucket.acquire());
  rt::block_on(bucket.acquire());
  EXPECT_EQ(bucket.available_tokens(), 1u);
}

TEST(TokenBucket, ACopyKeepsTheRefillGoingAfterTheOriginalIsDropped) {
  std::optional<TokenBucket> original = make_bucket(1, 0.05);
  const TokenBucket copy = *original;
  rt::block_on(copy.acquire());
  EXPECT_EQ(original->available_tokens(), 0u) << "copies share one bucket";
  // The refill must not depend on the first handle, or the copy would stay empty from here on.
  original.reset();
  EXPECT_TRUE(eventually_holds(copy, 1));
  // Taking the refilled token again shows that the refill goes on and did not just happen once.
  rt::block_on(copy.acquire());
  EXPECT_TRUE(eventually_holds(copy, 1));
}

TEST(TokenBucket, AWaiterDroppedBeforeItIsServedTakesNothing) {
  const TokenBucket bucket = make_bucket(1, 0.2);
  rt::block_on(bucket.acquire());
  // The bucket is empty and a token takes 0.2 s, so after the 20 ms pause the waiter is normally
  // still in line when it is aborted.
  auto waiter = rt::spawn(bucket.acquire());
  std::this_thread::sleep_for(20ms);
  waiter.abort();
  EXPECT_FALSE(rt::block_on(waiter.join()).ok()) << "cancelled while waiting";
  EXPECT_TRUE(eventually_holds(bucket, 1)) << "the refilled token is still there";
}

TEST(TokenBucket, WaitersAreServedInArrivalOrder) {
  // The single token is taken first, so that even waiter 0 finds the bucket empty and has to
  // queue.
  const TokenBucket bucket = make_bucket(1, 0.05);
  rt::block_on(bucket.acquire());
  std::mutex mutex;
  std::vector<int> served;
  std::vector<rt::JoinHandle<void>> waiters;
  for (int i = 0; i < 4; ++i) {
    // The bucket is copied into each task, while `mutex` and `served` are passed by reference.
    // They outlive the tasks because every waiter is joined before the test ends.
    waiters.push_back(rt::spawn([](TokenBucket bucket, int id, std::mutex& mutex, std::vector<int>& served)
                                    -> rt::Awaitable<void> {
      auto token = bucket.acquire();
      co_await std::move(token);
      std::lock_guard lock(mutex);
      served.push_back(id);
    }(bucket, i, mutex, served)));
    // Each one in line (or served) before the next comes.
    auto in_line_or_served = [&] {
      // A waiter may be served before it is seen waiting, so the two counts are added. After
      // spawning waiter 2, for example, the sum must reach 3 before waiter 3 is spawned; otherwise
      // arrival order would be left to the scheduler.
      std::lock_guard lock(mutex);
      return bucket.waiting_requests() + served.size();
    };
    const auto until = std::chrono::steady_clock::now() + 2s;
    while (in_line_or_served() < static_cast<std::size_t>(i + 1) && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(1ms);
    }
  }
  for (auto& waiter : waiters) EXPECT_TRUE(rt::block_on(waiter.join()).ok());
  EXPECT_EQ(served, (std::vector<int>{0, 1, 2, 3}));
}

TEST(TokenBucket, AFullBucketCostsNoProcessorTime) {
  const TokenBucket bucket = make_bucket(2, 1e-6);
  // `std::clock` measures processor time, not elapsed time. The half second of sleep covers
  // 500,000 fill periods, yet should add almost nothing.
  const std::clock_t start = std::clock();
  std::this_thread::sleep_for(500ms);
  const double cpu_seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  EXPECT_LT(cpu_seconds, 0.1) << "a refill task that ticked every microsecond would keep a thread busy";

  // Emptying the bucket after the idle phase checks that the resting refill starts again.
  rt::block_on(bucket.acquire());
  rt::block_on(bucket.acquire());
  EXPECT_TRUE(eventually_holds(bucket, 2)) << "taking tokens wakes the refill";
}

TEST(TokenBucket, FillPeriodsHaveNanosecondResolution) {
  EXPECT_EQ(fill_period(0.5).value(), 500ms);
  EXPECT_EQ(fill_period(2).value(), 2s);
  EXPECT_EQ(fill_period(1e-9).value(), 1ns);
  // Less than one nanosecond cannot be expressed as a period, so it is an error and not a period
  // of zero.
  EXPECT_FALSE(fill_period(0.4e-9).ok());
  EXPECT_EQ(fill_period(1e10).error().debug(),
            "OtherError(rateLimit fillDuration must be a number of seconds from 0.000000001 to 4611686018)");
}

}  // namespace
}  // namespace scrivly::ruvesta
