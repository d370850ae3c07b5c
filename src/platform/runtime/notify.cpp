/*
 * Passes wakes to coroutines through one shared state, whose mutex guards both the line of waiters
 * and the stored permit. Waiters leave the line under that mutex and are completed after it is
 * released.
 */
#include "platform/runtime/notify.h"

namespace scrivly::rt {

Notify::Notify() : state_(std::make_shared<detail::NotifyState>()) {}

Notify::~Notify() {
  std::vector<detail::WaitQueue<Unit>::Entry> waiters;
  {
    std::lock_guard lock(state_->mutex);
    waiters = state_->waiters.take_all();
  }
  for (auto& entry : waiters) std::move(entry.waiter).cancel();
}

void Notify::notify_one() {
  // A waiter cancelled after it was taken from the line does not use up the wake.
  for (;;) {
    std::unique_lock lock(state_->mutex);
    if (state_->waiters.empty()) {
      state_->permit = true;
      return;
    }
    auto entry = state_->waiters.take_front();
    lock.unlock();
    Unit wake;
    // With A cancelled and B behind it, the first pass fails on A and the second wakes B.
    if (std::move(entry.waiter).deliver(wake)) return;
  }
}

void Notify::notify_waiters() {
  std::vector<detail::WaitQueue<Unit>::Entry> waiters;
  {
    std::lock_guard lock(state_->mutex);
    waiters = state_->waiters.take_all();
  }
  for (auto& entry : waiters) std::move(entry.waiter).complete(Unit{});
}

bool Notify::try_notified() {
  std::lock_guard lock(state_->mutex);
  return std::exchange(state_->permit, false);
}

Awaitable<void> Notify::notified() {
  // The lambda runs once the result is awaited, so it holds its own share of the state.
  auto state = state_;
  return detail::discard_value(detail::suspend<Unit>([state](detail::Waiter<Unit> waiter) {
    std::unique_lock lock(state->mutex);
    if (std::exchange(state->permit, false)) {
      lock.unlock();
      std::move(waiter).complete(Unit{});
      return;
    }
    // Still under the lock that found no permit, so no notify_one() can store one unseen in
    // between.
    detail::WaitQueue<Unit>::push(state, &detail::NotifyState::waiters, std::move(waiter));
  }));
}

std::size_t Notify::waiter_count() const {
  std::lock_guard lock(state_->mutex);
  return state_->waiters.size();
}

}  // namespace scrivly::rt
