#pragma once
// A fair counting semaphore: waiters are served strictly in arrival order (a large request at
// the front holds back smaller ones behind it), and try_acquire does not overtake waiters.
// A waiter cancelled before it was served takes nothing. Thread-safe.

#include "platform/runtime/completion.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace scrivly::rt {

namespace detail {
struct SemaphoreState;
}

// Permits held; given back when destroyed, unless forgotten.
class SemaphorePermit {
 public:
  SemaphorePermit() = default;
  SemaphorePermit(std::shared_ptr<detail::SemaphoreState> state, std::size_t count)
      : state_(std::move(state)), count_(count) {}
  SemaphorePermit(SemaphorePermit&& other) noexcept;
  SemaphorePermit& operator=(SemaphorePermit&& other) noexcept;
  ~SemaphorePermit() { release(); }

  std::size_t count() const { return count_; }
  explicit operator bool() const { return count_ > 0; }
  // Keeps the permits taken for good.
  void forget();
  void release();

 private:
  std::shared_ptr<detail::SemaphoreState> state_;
  std::size_t count_ = 0;
};

class Semaphore {
 public:
  static constexpr std::size_t max_permits = (std::size_t{1} << 61) - 1;

  // `permits` at most max_permits.
  explicit Semaphore(std::size_t permits);
  Semaphore(const Semaphore&) = delete;
  Semaphore& operator=(const Semaphore&) = delete;
  ~Semaphore();  // waiters still waiting are cancelled

  // Waits in line for `count` permits (1 <= count <= max_permits).
  Awaitable<SemaphorePermit> acquire(std::size_t count = 1);
  // The permits when they are free now and nobody waits before us.
  std::optional<SemaphorePermit> try_acquire(std::size_t count = 1);
  // Adds permits and serves waiters; the count never exceeds max_permits.
  void add_permits(std::size_t count);
  std::size_t available_permits() const;
  std::size_t waiter_count() const;

 private:
  std::shared_ptr<detail::SemaphoreState> state_;
};

}  // namespace scrivly::rt
