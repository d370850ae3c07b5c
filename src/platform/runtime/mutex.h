#pragma once
// An asynchronous mutex around a value, fair (FIFO) like the semaphore it is built on.
//   Mutex<Parser> parser(...);
//   MutexGuard<Parser> guard = co_await parser.lock();
//   guard->search(...);                      // the lock is released when the guard goes
//   auto now = parser.try_lock();            // Result<MutexGuard<Parser>, TryLockError>
// A guard must not outlive its mutex.

#include "platform/base/result.h"
#include "platform/runtime/semaphore.h"
#include "platform/runtime/try_lock_error.h"

#include <utility>

namespace scrivly::rt {

template <class T>
class MutexGuard {
 public:
  MutexGuard(SemaphorePermit permit, T& value) : permit_(std::move(permit)), value_(&value) {}
  MutexGuard(MutexGuard&&) noexcept = default;
  MutexGuard& operator=(MutexGuard&&) noexcept = default;

  T& operator*() const { return *value_; }
  T* operator->() const { return value_; }
  // Releases the lock before the guard is destroyed.
  void unlock() { permit_.release(); }

 private:
  SemaphorePermit permit_;
  T* value_;
};

template <class T>
class Mutex {
 public:
  template <class... Args>
  explicit Mutex(Args&&... args) : semaphore_(1), value_(std::forward<Args>(args)...) {}
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  Awaitable<MutexGuard<T>> lock() {
    SemaphorePermit permit = co_await semaphore_.acquire();
    co_return MutexGuard<T>(std::move(permit), value_);
  }
  Result<MutexGuard<T>, TryLockError> try_lock() {
    std::optional<SemaphorePermit> permit = semaphore_.try_acquire();
    if (!permit) return err(TryLockError{});
    return MutexGuard<T>(std::move(*permit), value_);
  }

 private:
  Semaphore semaphore_;
  T value_;
};

}  // namespace scrivly::rt
