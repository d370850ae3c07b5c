#pragma once
// A token bucket over a fair semaphore: it starts full with `maxCount` tokens and a refill task
// adds one token every `fillDuration` seconds while it holds fewer (a full bucket costs nothing). Copies share the tokens and
// the refill task; the task ends when the last copy is gone.

#include <chrono>
#include <cstddef>
#include <memory>

#include "platform/runtime/cancellation_token.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/semaphore.h"
#include "platform/runtime/waker.h"
#include "ruvesta/book_source/rate_limit.h"
#include "ruvesta/error/book_source_error.h"

namespace scrivly::ruvesta {

// The largest refill period; longer ones cannot be scheduled on the steady clock.
inline constexpr std::chrono::nanoseconds kMaxFillPeriod{std::int64_t{1} << 62};

class TokenBucket {
 public:
  // Starts the refill task on the shared runtime. A limit that cannot drive a bucket (`maxCount`
  // 0 or above the semaphore's largest count; `fillDuration` not a finite number of seconds
  // from one nanosecond to kMaxFillPeriod) fails with OtherError naming the field.
  static EngineResult<TokenBucket> create(const RateLimit& limit);

  // Waits in arrival order for a token and takes it for good. A waiter dropped before it is
  // served takes nothing.
  rt::Awaitable<void> acquire() const;

  std::size_t available_tokens() const { return semaphore_->available_permits(); }
  // Requests waiting in line for a token.
  std::size_t waiting_requests() const { return semaphore_->waiter_count(); }

 private:
  // Cancels the refill task when the last copy of the bucket goes.
  struct RefillStopper {
    rt::CancellationToken token;
    ~RefillStopper() { token.cancel(); }
  };

  TokenBucket(std::shared_ptr<rt::Semaphore> semaphore, rt::Waker taken, std::shared_ptr<RefillStopper> stopper)
      : semaphore_(std::move(semaphore)), taken_(std::move(taken)), stopper_(std::move(stopper)) {}

  std::shared_ptr<rt::Semaphore> semaphore_;
  rt::Waker taken_;  // wakes the refill task of a full bucket when a token is taken
  std::shared_ptr<RefillStopper> stopper_;
};

// The refill period for `fill_duration` seconds, or OtherError when there is none.
EngineResult<std::chrono::nanoseconds> fill_period(double fill_duration);

}  // namespace scrivly::ruvesta
