#include "ruvesta/http_client/rate_limiter/token_bucket.h"

#include <cmath>
#include <string>

#include "platform/runtime/select.h"
#include "platform/runtime/task.h"
#include "platform/runtime/time.h"

namespace scrivly::ruvesta {

namespace {

// The first point of the schedule start, start + period, ... that lies after `now`.
rt::Clock::time_point next_point(rt::Clock::time_point start, rt::Clock::duration period, rt::Clock::time_point now) {
  if (now < start) return start;
  return start + ((now - start) / period + 1) * period;
}

// Adds a token at each point of the schedule that began at construction while the bucket holds
// fewer than `capacity`, until cancelled. The ticks of a full bucket would add nothing, so it
// sleeps instead until a token is taken, then goes on at the next point of the schedule. Only
// this task adds tokens, so reading the count and adding one need not be one step.
rt::Awaitable<void> refill(std::shared_ptr<rt::Semaphore> semaphore, std::size_t capacity,
                           rt::CancellationToken cancel, rt::Waker taken, rt::Clock::time_point start,
                           rt::Clock::duration period) {
  while (true) {
    if (semaphore->available_permits() >= capacity) {
      auto cancelled = cancel.cancelled();
      auto woken = taken.wait();
      auto race = rt::select(std::move(cancelled), std::move(woken));
      auto outcome = co_await std::move(race);
      if (outcome.index() == 0) co_return;
      continue;
    }
    rt::Interval interval(next_point(start, period, rt::Clock::now()), period);
    while (semaphore->available_permits() < capacity) {
      auto cancelled = cancel.cancelled();
      auto tick = interval.tick();
      auto race = rt::select(std::move(cancelled), std::move(tick));
      auto outcome = co_await std::move(race);
      if (outcome.index() == 0) co_return;
      semaphore->add_permits(1);
    }
  }
}

}  // namespace

EngineResult<std::chrono::nanoseconds> fill_period(double fill_duration) {
  const double nanoseconds = fill_duration * 1e9;
  // The negated test also refuses NaN.
  if (!(nanoseconds >= 1.0 && nanoseconds <= static_cast<double>(kMaxFillPeriod.count()))) {
    return err(BookSourceError::other("rateLimit fillDuration must be a number of seconds from 0.000000001 to " +
                                      std::to_string(kMaxFillPeriod.count() / 1000000000)));
  }
  return std::chrono::nanoseconds(static_cast<std::int64_t>(nanoseconds));
}

EngineResult<TokenBucket> TokenBucket::create(const RateLimit& limit) {
  if (limit.max_count == 0 || limit.max_count > rt::Semaphore::max_permits) {
    return err(BookSourceError::other("rateLimit maxCount must be from 1 to " +
                                      std::to_string(rt::Semaphore::max_permits)));
  }
  SCRIVLY_TRY_ASSIGN(std::chrono::nanoseconds period, fill_period(limit.fill_duration));
  const auto capacity = static_cast<std::size_t>(limit.max_count);
  auto semaphore = std::make_shared<rt::Semaphore>(capacity);
  auto stopper = std::make_shared<RefillStopper>();
  rt::Waker taken;
  // The schedule begins now, with a full bucket: its first point adds nothing.
  rt::spawn(refill(semaphore, capacity, stopper->token, taken, rt::Clock::now(),
                   std::chrono::duration_cast<rt::Clock::duration>(period)));
  return TokenBucket(std::move(semaphore), std::move(taken), std::move(stopper));
}

rt::Awaitable<void> TokenBucket::acquire() const {
  std::shared_ptr<rt::Semaphore> semaphore = semaphore_;
  rt::Waker taken = taken_;
  auto waiting = semaphore->acquire(1);
  rt::SemaphorePermit permit = co_await std::move(waiting);
  permit.forget();
  taken.wake();
}

}  // namespace scrivly::ruvesta
