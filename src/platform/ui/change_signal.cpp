#include "platform/ui/change_signal.h"

namespace scrivly::ui {

void ChangeSignal::notify() {
  if (changed_.exchange(true, std::memory_order_acq_rel)) return;
  std::shared_ptr<MoveFunction<void()>> waker;
  {
    std::lock_guard lock(waker_mutex_);
    waker = waker_;
  }
  if (waker && *waker) (*waker)();
}

void ChangeSignal::set_waker(MoveFunction<void()> waker) {
  auto shared = std::make_shared<MoveFunction<void()>>(std::move(waker));
  std::lock_guard lock(waker_mutex_);
  waker_ = std::move(shared);
}

}  // namespace scrivly::ui
