/*
 * Keeps a count of free permits and a line of waiters in one mutex-guarded state, shared by the
 * semaphore and its permits. Acquiring takes from the count or joins the line; releasing a permit,
 * adding permits or cancelling a waiter serves the front of the line again. Waiters are picked
 * under the lock but completed after it is dropped.
 */
#include "platform/runtime/semaphore.h"

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

namespace scrivly::rt {

namespace detail {

struct SemaphoreState : std::enable_shared_from_this<SemaphoreState> {
  using Line = WaitQueue<SemaphorePermit, std::size_t>;  // each entry with the count it asks for

  mutable std::mutex mutex;
  std::size_t available = 0;
  Line waiting;

  // Under the lock: takes the waiters at the front of the line that can be served now.
  std::vector<Line::Entry> take_servable() {
    std::vector<Line::Entry> served;
    // With 3 available and requests of 2, 2 and 1 in line, the first is taken, 1 is left, and the
    // loop stops at the second 2; the last request waits although it would fit.
    while (!waiting.empty() && waiting.front().extra <= available) {
      available -= waiting.front().extra;
      served.push_back(waiting.take_front());
    }
    return served;
  }

  // A waiter cancelled after it was taken gives its permits back through the dropped permit.
  void serve(std::vector<Line::Entry> served) {
    // Call without the lock: a permit dropped here goes through release() to add(), which locks
    // the same non-recursive mutex.
    for (auto& entry : served) std::move(entry.waiter).complete(SemaphorePermit(shared_from_this(), entry.extra));
  }

  void add(std::size_t count) {
    std::vector<Line::Entry> served;
    {
      std::lock_guard lock(mutex);
      assert(count <= Semaphore::max_permits - available);
      // Capped so the count stays at or below max_permits even where assertions are compiled out.
      available += std::min(count, Semaphore::max_permits - available);
      served = take_servable();
    }
    serve(std::move(served));
  }
};

}  // namespace detail

SemaphorePermit::SemaphorePermit(SemaphorePermit&& other) noexcept
    : state_(std::move(other.state_)), count_(std::exchange(other.count_, 0)) {}

SemaphorePermit& SemaphorePermit::operator=(SemaphorePermit&& other) noexcept {
  if (this != &other) {
    // The permits held so far go back first; overwriting the fields would lose them.
    release();
    state_ = std::move(other.state_);
    count_ = std::exchange(other.count_, 0);
  }
  return *this;
}

void SemaphorePermit::forget() {
  state_.reset();
  count_ = 0;
}

void SemaphorePermit::release() {
  // Emptying the fields first makes a second call, such as the destructor's, do nothing.
  auto state = std::move(state_);
  const std::size_t count = std::exchange(count_, 0);
  if (state && count > 0) state->add(count);
}

Semaphore::Semaphore(std::size_t permits) : state_(std::make_shared<detail::SemaphoreState>()) {
  assert(permits <= max_permits);
  state_->available = std::min(permits, max_permits);
}

Semaphore::~Semaphore() {
  std::vector<detail::SemaphoreState::Line::Entry> waiting;
  {
    std::lock_guard lock(state_->mutex);
    waiting = state_->waiting.take_all();
  }
  for (auto& entry : waiting) std::move(entry.waiter).cancel();
}

Awaitable<SemaphorePermit> Semaphore::acquire(std::size_t count) {
  assert(count >= 1 && count <= max_permits);
  auto state = state_;
  return detail::suspend<SemaphorePermit>([state, count](detail::Waiter<SemaphorePermit> waiter) {
    std::unique_lock lock(state->mutex);
    // Enough free permits do not suffice: with others in line the newcomer queues behind them.
    if (state->waiting.empty() && state->available >= count) {
      state->available -= count;
      lock.unlock();
      std::move(waiter).complete(SemaphorePermit(state, count));
      return;
    }
    // The waiter behind a cancelled one may fit now.
    detail::SemaphoreState::Line::push(state, &detail::SemaphoreState::waiting, std::move(waiter), count,
                                       [](detail::SemaphoreState& left, std::unique_lock<std::mutex>& lock) {
                                         // If 3 are available and a request for 5 leaves the
                                         // front, a request for 2 behind it is served now.
                                         auto served = left.take_servable();
                                         lock.unlock();
                                         left.serve(std::move(served));
                                       });
  });
}

std::optional<SemaphorePermit> Semaphore::try_acquire(std::size_t count) {
  std::lock_guard lock(state_->mutex);
  if (!state_->waiting.empty() || state_->available < count) return std::nullopt;
  state_->available -= count;
  return SemaphorePermit(state_, count);
}

void Semaphore::add_permits(std::size_t count) { state_->add(count); }

std::size_t Semaphore::available_permits() const {
  std::lock_guard lock(state_->mutex);
  return state_->available;
}

std::size_t Semaphore::waiter_count() const {
  std::lock_guard lock(state_->mutex);
  return state_->waiting.size();
}

}  // namespace scrivly::rt
