/*
 * Maps locking onto a counting semaphore: a reader takes one permit and a writer takes all
 * max_readers, so a writer gets in only when no other guard holds a permit. Each guard carries its
 * permit beside a pointer to the value, and destroying the guard gives the permit back, so there
 * is no unlock call.
 */
#pragma once
// An asynchronous read/write lock around a value: many readers or one writer, served in
// arrival order (a waiting writer holds back readers that come after it).
// Guards must not outlive their lock.

#include "platform/base/result.h"
#include "platform/runtime/semaphore.h"
#include "platform/runtime/try_lock_error.h"

#include <cstddef>
#include <utility>

namespace scrivly::rt {

template <class T>
class RwLockReadGuard {
 public:
  RwLockReadGuard(SemaphorePermit permit, const T& value) : permit_(std::move(permit)), value_(&value) {}
  // A moved-from guard keeps its pointer but has lost its permit, so it must not be dereferenced.
  RwLockReadGuard(RwLockReadGuard&&) noexcept = default;
  RwLockReadGuard& operator=(RwLockReadGuard&&) noexcept = default;
  const T& operator*() const { return *value_; }
  const T* operator->() const { return value_; }

 private:
  SemaphorePermit permit_;
  const T* value_;
};

template <class T>
class RwLockWriteGuard {
 public:
  RwLockWriteGuard(SemaphorePermit permit, T& value) : permit_(std::move(permit)), value_(&value) {}
  RwLockWriteGuard(RwLockWriteGuard&&) noexcept = default;
  RwLockWriteGuard& operator=(RwLockWriteGuard&&) noexcept = default;
  T& operator*() const { return *value_; }
  T* operator->() const { return value_; }

 private:
  SemaphorePermit permit_;
  T* value_;
};

template <class T>
class RwLock {
 public:
  // The most readers at once; a writer takes them all.
  static constexpr std::size_t max_readers = std::size_t{1} << 32;

  template <class... Args>
  explicit RwLock(Args&&... args) : semaphore_(max_readers), value_(std::forward<Args>(args)...) {}
  RwLock(const RwLock&) = delete;
  RwLock& operator=(const RwLock&) = delete;

  Awaitable<RwLockReadGuard<T>> read() {
    SemaphorePermit permit = co_await semaphore_.acquire(1);
    co_return RwLockReadGuard<T>(std::move(permit), value_);
  }
  Awaitable<RwLockWriteGuard<T>> write() {
    // Needs every permit at once: two readers leave max_readers - 2 free, which is too few, so the
    // writer waits until both guards are gone.
    SemaphorePermit permit = co_await semaphore_.acquire(max_readers);
    co_return RwLockWriteGuard<T>(std::move(permit), value_);
  }
  Result<RwLockReadGuard<T>, TryLockError> try_read() {
    // Fails while a writer is waiting too, even when only readers hold the lock, because
    // try_acquire refuses to pass the line.
    std::optional<SemaphorePermit> permit = semaphore_.try_acquire(1);
    if (!permit) return err(TryLockError{});
    return RwLockReadGuard<T>(std::move(*permit), value_);
  }
  Result<RwLockWriteGuard<T>, TryLockError> try_write() {
    std::optional<SemaphorePermit> permit = semaphore_.try_acquire(max_readers);
    if (!permit) return err(TryLockError{});
    return RwLockWriteGuard<T>(std::move(*permit), value_);
  }

 private:
  Semaphore semaphore_;
  T value_;
};

}  // namespace scrivly::rt
