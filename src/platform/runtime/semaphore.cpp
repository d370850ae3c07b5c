#include "platform/runtime/semaphore.h"

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

namespace scrivly::rt {

namespace detail {

struct SemaphoreState : std::enable_shared_from_this<SemaphoreState> {
  struct Waiting {
    std::size_t count;
    Waiter<SemaphorePermit> waiter;
  };

  mutable std::mutex mutex;
  std::size_t available = 0;
  std::uint64_t next_serial = 0;
  std::map<std::uint64_t, Waiting> waiting;  // in arrival order

  // Under the lock: takes the waiters at the front of the line that can be served now.
  std::vector<Waiting> take_servable() {
    std::vector<Waiting> served;
    while (!waiting.empty() && waiting.begin()->second.count <= available) {
      auto first = waiting.begin();
      available -= first->second.count;
      served.push_back(std::move(first->second));
      waiting.erase(first);
    }
    return served;
  }

  void serve(std::vector<Waiting> served) {
    for (auto& entry : served) std::move(entry.waiter).complete(SemaphorePermit(shared_from_this(), entry.count));
  }

  void add(std::size_t count) {
    std::vector<Waiting> served;
    {
      std::lock_guard lock(mutex);
      assert(count <= Semaphore::max_permits - available);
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
  auto state = std::move(state_);
  const std::size_t count = std::exchange(count_, 0);
  if (state && count > 0) state->add(count);
}

Semaphore::Semaphore(std::size_t permits) : state_(std::make_shared<detail::SemaphoreState>()) {
  assert(permits <= max_permits);
  state_->available = std::min(permits, max_permits);
}

Semaphore::~Semaphore() {
  std::map<std::uint64_t, detail::SemaphoreState::Waiting> waiting;
  {
    std::lock_guard lock(state_->mutex);
    waiting.swap(state_->waiting);
  }
  for (auto& [serial, entry] : waiting) std::move(entry.waiter).cancel();
}

Awaitable<SemaphorePermit> Semaphore::acquire(std::size_t count) {
  assert(count >= 1 && count <= max_permits);
  auto state = state_;
  return detail::suspend<SemaphorePermit>([state, count](detail::Waiter<SemaphorePermit> waiter) {
    std::unique_lock lock(state->mutex);
    if (state->waiting.empty() && state->available >= count) {
      state->available -= count;
      lock.unlock();
      std::move(waiter).complete(SemaphorePermit(state, count));
      return;
    }
    const std::uint64_t serial = state->next_serial++;
    waiter.on_cancel([weak = std::weak_ptr(state), serial] {
      auto state = weak.lock();
      if (!state) return;
      std::unique_lock lock(state->mutex);
      auto found = state->waiting.find(serial);
      if (found == state->waiting.end()) return;
      auto cancelled = std::move(found->second);
      state->waiting.erase(found);
      // The waiter behind it may fit now.
      auto served = state->take_servable();
      lock.unlock();
      std::move(cancelled.waiter).cancel();
      state->serve(std::move(served));
    });
    state->waiting.emplace(serial, detail::SemaphoreState::Waiting{count, std::move(waiter)});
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
