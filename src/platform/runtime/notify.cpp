#include "platform/runtime/notify.h"

#include <vector>

namespace scrivly::rt {

Notify::Notify() : state_(std::make_shared<detail::NotifyState>()) {}

Notify::~Notify() {
  std::map<std::uint64_t, detail::Waiter<Unit>> waiters;
  {
    std::lock_guard lock(state_->mutex);
    waiters.swap(state_->waiters);
  }
  for (auto& [serial, waiter] : waiters) std::move(waiter).cancel();
}

void Notify::notify_one() {
  std::unique_lock lock(state_->mutex);
  if (state_->waiters.empty()) {
    state_->permit = true;
    return;
  }
  auto first = state_->waiters.begin();
  auto waiter = std::move(first->second);
  state_->waiters.erase(first);
  lock.unlock();
  std::move(waiter).complete(Unit{});
}

void Notify::notify_waiters() {
  std::map<std::uint64_t, detail::Waiter<Unit>> waiters;
  {
    std::lock_guard lock(state_->mutex);
    waiters.swap(state_->waiters);
  }
  for (auto& [serial, waiter] : waiters) std::move(waiter).complete(Unit{});
}

bool Notify::try_notified() {
  std::lock_guard lock(state_->mutex);
  return std::exchange(state_->permit, false);
}

Awaitable<void> Notify::notified() {
  auto state = state_;
  return detail::discard_value(detail::suspend<Unit>([state](detail::Waiter<Unit> waiter) {
    std::unique_lock lock(state->mutex);
    if (std::exchange(state->permit, false)) {
      lock.unlock();
      std::move(waiter).complete(Unit{});
      return;
    }
    const std::uint64_t serial = state->next_serial++;
    waiter.on_cancel([weak = std::weak_ptr(state), serial] {
      auto state = weak.lock();
      if (!state) return;
      std::unique_lock lock(state->mutex);
      auto found = state->waiters.find(serial);
      if (found == state->waiters.end()) return;
      auto cancelled = std::move(found->second);
      state->waiters.erase(found);
      lock.unlock();
      std::move(cancelled).cancel();
    });
    state->waiters.emplace(serial, std::move(waiter));
  }));
}

}  // namespace scrivly::rt
