#pragma once
// Notify: wakes a waiting coroutine; with nobody waiting, one wake is kept as a stored permit
// for the next wait (several wakes coalesce into one permit). Any thread may notify.

#include "platform/runtime/completion.h"

#include <cstddef>
#include <memory>
#include <mutex>

namespace scrivly::rt {

namespace detail {
struct NotifyState {
  std::mutex mutex;
  bool permit = false;
  WaitQueue<Unit> waiters;
};
}  // namespace detail

class Notify {
 public:
  Notify();
  Notify(const Notify&) = delete;
  Notify& operator=(const Notify&) = delete;
  ~Notify();  // waiters still waiting are cancelled

  // Wakes the longest-waiting coroutine, or stores the permit when none waits.
  void notify_one();
  // Wakes every coroutine waiting now; stores nothing.
  void notify_waiters();
  // Takes the stored permit, or waits for a notify_one / notify_waiters. A cancelled wait
  // takes nothing.
  Awaitable<void> notified();
  // Takes the stored permit if there is one; never waits.
  bool try_notified();
  // Coroutines waiting now.
  std::size_t waiter_count() const;

 private:
  std::shared_ptr<detail::NotifyState> state_;
};

}  // namespace scrivly::rt
