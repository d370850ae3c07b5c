#pragma once
// ExitHandle: a copyable handle of the tree's exit-request flag (Hooks::use_exit). Any thread
// may request; the render loop reads the flag after each frame.

#include <atomic>
#include <memory>

#include "platform/ui/change_signal.h"

namespace scrivly::ui {

namespace detail {
struct ExitFlag {
  std::atomic<bool> requested{false};
  std::shared_ptr<ChangeSignal> signal;
};
}  // namespace detail

class ExitHandle {
 public:
  ExitHandle() = default;
  explicit ExitHandle(std::shared_ptr<detail::ExitFlag> flag) : flag_(std::move(flag)) {}

  // Sets the flag (once; later requests change nothing) and wakes the loop.
  void request() const {
    if (!flag_->requested.exchange(true) && flag_->signal) flag_->signal->notify();
  }
  bool requested() const { return flag_->requested.load(); }

 private:
  std::shared_ptr<detail::ExitFlag> flag_;
};

}  // namespace scrivly::ui
