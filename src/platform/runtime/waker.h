#pragma once
// Waker: what a loop sleeps on until someone has news. Copies share one state; wake() from any
// thread; wakes coalesce, and a wake before the wait is not lost.
//   co_await waker.wait();
//   auto which = co_await rt::select(waker.wait(), next_event());  // either of two

#include "platform/runtime/notify.h"

#include <memory>

namespace scrivly::rt {

class Waker {
 public:
  Waker() : notify_(std::make_shared<Notify>()) {}

  void wake() const { notify_->notify_one(); }
  // Returns at once when woken since the last wait; else waits for the next wake.
  Awaitable<void> wait() const { return notify_->notified(); }
  // Consumes a pending wake, if any; never waits.
  bool take_wake() const { return notify_->try_notified(); }

 private:
  std::shared_ptr<Notify> notify_;
};

}  // namespace scrivly::rt
