#pragma once
// ChangeSignal: the "tree changed" flag shared by a component tree and every state cell, router
// and exit handle of it. Any thread may notify; the tree's owner takes the flag and is woken
// through the waker it installed. The waker is called outside every lock, once per transition
// of the flag from clear to set.

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/ui/move_function.h"

namespace scrivly::ui {

class ChangeSignal {
 public:
  // Sets the flag; calls the waker when the flag was clear. Any thread.
  void notify();
  // Clears the flag and tells whether it was set.
  bool take() { return changed_.exchange(false, std::memory_order_acq_rel); }
  bool pending() const { return changed_.load(std::memory_order_acquire); }
  // Installs the function called on each clear-to-set transition (any thread may run it).
  void set_waker(MoveFunction<void()> waker);

 private:
  std::atomic<bool> changed_{false};
  std::mutex waker_mutex_;
  std::shared_ptr<MoveFunction<void()>> waker_;
};

}  // namespace scrivly::ui
