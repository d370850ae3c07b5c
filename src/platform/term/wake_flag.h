#pragma once
// WakeFlag: a flag that any thread may raise and one coroutine awaits. Raising it while nobody
// waits keeps it raised, so the next wait returns at once; a wait lowers it again. A waiting
// coroutine that is cancelled (the losing side of `||`) resumes with operation_aborted.
// Copies share one flag, so a thread can keep it alive beyond its owner.

#include <asio/awaitable.hpp>

#include <memory>

namespace scrivly::term {

class WakeFlag {
 public:
  WakeFlag();

  // Raises the flag and wakes the waiting coroutine, if any. Any thread.
  void raise() const;

  // Lowers the flag without waiting.
  void lower() const;

  // Returns once the flag is raised and lowers it.
  asio::awaitable<void> wait() const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace scrivly::term
