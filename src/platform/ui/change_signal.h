#pragma once
// ChangeSignal: the "tree changed" flag shared by a component tree and every state cell, router
// and exit handle of it. Any thread may notify; the tree's owner takes the flag and is woken
// through the waker it installed. The waker is called once per transition of the flag from clear
// to set, under the signal's own lock: it must not notify this signal itself. Once set_waker
// has returned, the previous waker is not running and never runs again.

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
  // Installs the function called on each clear-to-set transition (any thread may run it); an
  // empty function removes it.
  void set_waker(MoveFunction<void()> waker);

 private:
  std::atomic<bool> changed_{false};
  std::mutex waker_mutex_;
  MoveFunction<void()> waker_;
};

}  // namespace scrivly::ui
