/*
 * Builds sleeps on a steady_timer, and a fixed-schedule ticker on those sleeps.
 */
#include "platform/runtime/time.h"

#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include <cassert>

namespace scrivly::rt {

Awaitable<void> sleep_until(Clock::time_point deadline) {
  asio::steady_timer timer(co_await asio::this_coro::executor, deadline);
  co_await timer.async_wait(asio::use_awaitable);
}

Awaitable<void> sleep(Clock::duration duration) { return sleep_until(Clock::now() + duration); }

Interval::Interval(Clock::time_point start, Clock::duration period) : next_(start), period_(period) {
  // tick() divides by the period.
  assert(period > Clock::duration::zero());
}

Awaitable<Clock::time_point> Interval::tick() {
  const Clock::time_point due = next_;
  if (Clock::now() < due) co_await sleep_until(due);
  // The next point of the schedule that is still ahead of now.
  const Clock::time_point now = Clock::now();
  next_ = due + period_;
  // Due at 0 with period 10 and now 35: next_ is 10, (35 - 10) / 10 + 1 = 3 periods are added,
  // giving 40.
  if (next_ <= now) next_ += ((now - next_) / period_ + 1) * period_;
  co_return due;
}

}  // namespace scrivly::rt
