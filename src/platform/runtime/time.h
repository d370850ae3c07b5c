#pragma once
// Timers. A sleep is cancelled with its coroutine (task abort, select losing, future dropped).

#include "platform/runtime/runtime.h"

#include <chrono>

namespace scrivly::rt {

using Clock = std::chrono::steady_clock;

Awaitable<void> sleep(Clock::duration duration);
Awaitable<void> sleep_until(Clock::time_point deadline);

// Ticks on a fixed schedule start, start + period, start + 2 * period, ...; the first tick is
// immediate. A tick missed because the consumer ran late is not made up: the next tick is the
// next point of the schedule after now. Used by one coroutine at a time.
class Interval {
 public:
  explicit Interval(Clock::duration period) : Interval(Clock::now(), period) {}
  // `period` must be positive.
  Interval(Clock::time_point start, Clock::duration period);

  // Waits for the next tick and gives its scheduled time.
  Awaitable<Clock::time_point> tick();
  Clock::duration period() const { return period_; }

 private:
  Clock::time_point next_;
  Clock::duration period_;
};

}  // namespace scrivly::rt
