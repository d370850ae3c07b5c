#include "platform/ui/change_signal.h"

#include <utility>

namespace scrivly::ui {

void ChangeSignal::notify() {
  if (changed_.exchange(true, std::memory_order_acq_rel)) return;
  // Called under the lock, so that replacing the waker waits for a call under way.
  std::lock_guard lock(waker_mutex_);
  if (waker_) waker_();
}

void ChangeSignal::set_waker(MoveFunction<void()> waker) {
  MoveFunction<void()> replaced;  // destroyed outside the lock
  std::lock_guard lock(waker_mutex_);
  replaced = std::exchange(waker_, std::move(waker));
}

}  // namespace scrivly::ui
