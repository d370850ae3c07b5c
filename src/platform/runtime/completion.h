#pragma once
// Building blocks for the runtime's own awaitable operations: a waiting coroutine becomes a
// Waiter that any thread may complete (its resumption is posted to the coroutine's own
// executor), and that is resumed with operation_aborted as soon as the coroutine is cancelled.
//
// The coroutine is resumed exactly once. Completion and cancellation race through one shared
// state: whichever comes first posts the resumption, under that state's lock, so once a
// cancellation has returned the resumption is already queued on the coroutine's executor and no
// later completion touches that executor. An owner that cancels its coroutines and then runs its
// executor until they have ended can therefore destroy the executor safely.

#include "platform/runtime/runtime.h"

#include <asio/associated_cancellation_slot.hpp>
#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/cancellation_type.hpp>
#include <asio/error.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace scrivly::rt::detail {

// One suspended coroutine waiting for a value of type T.
template <class T>
class Waiter {
 public:
  template <class Handler>
  explicit Waiter(Handler&& handler)
      : slot_(asio::get_associated_cancellation_slot(handler)),
        core_(std::make_shared<Core>(std::make_unique<Impl<std::decay_t<Handler>>>(std::forward<Handler>(handler)))) {
    on_cancel([] {});
  }

  // Runs `on_cancel()` when the coroutine is cancelled while it waits, then resumes the
  // coroutine with operation_aborted unless it was resumed already. Call only during the
  // operation's start (on the coroutine's own thread). `on_cancel` runs on the thread that
  // cancels; it may find the waiter completed already.
  template <class F>
  void on_cancel(F on_cancel) {
    if (!slot_.is_connected()) return;
    slot_.assign([on_cancel = std::move(on_cancel), weak = std::weak_ptr<Core>(core_)](asio::cancellation_type type) mutable {
      if ((type & (asio::cancellation_type::terminal | asio::cancellation_type::partial |
                   asio::cancellation_type::total)) == asio::cancellation_type::none)
        return;
      on_cancel();
      if (auto core = weak.lock()) core->resume(asio::error::operation_aborted, std::nullopt);
    });
  }

  // Resumes the coroutine with `value`. Any thread; the resumption is posted. The value is
  // dropped when the coroutine was cancelled first.
  void complete(T value) && { std::move(*this).finish({}, std::move(value)); }
  // Moves `value` into the coroutine and gives true; gives false and leaves `value` as it was
  // when the coroutine was cancelled first.
  bool deliver(T& value) && {
    auto core = std::move(core_);
    return core->resume_taking(value);
  }
  // Resumes the coroutine with an error (thrown there as asio::system_error).
  void fail(std::error_code error) && { std::move(*this).finish(error, std::nullopt); }
  void cancel() && { std::move(*this).fail(asio::error::operation_aborted); }

 private:
  void finish(std::error_code error, std::optional<T> value) && {
    auto core = std::move(core_);
    core->resume(error, std::move(value));
  }

  struct Base {
    virtual ~Base() = default;
    virtual void post(std::error_code error, std::optional<T> value) = 0;
  };
  template <class Handler>
  struct Impl final : Base {
    explicit Impl(Handler h) : handler(std::move(h)) {}
    void post(std::error_code error, std::optional<T> value) override {
      auto executor = asio::get_associated_executor(handler, Runtime::shared().executor());
      asio::post(executor, [h = std::move(handler), error, value = std::move(value)]() mutable {
        asio::get_associated_cancellation_slot(h).clear();
        std::move(h)(error, std::move(value));
      });
    }
    Handler handler;
  };

  // The coroutine's handler until it is resumed.
  struct Core {
    explicit Core(std::unique_ptr<Base> h) : handler(std::move(h)) {}
    void resume(std::error_code error, std::optional<T> value) {
      std::lock_guard lock(mutex);
      if (!handler) return;
      std::unique_ptr<Base> taken = std::move(handler);
      taken->post(error, std::move(value));
    }
    bool resume_taking(T& value) {
      std::lock_guard lock(mutex);
      if (!handler) return false;
      std::unique_ptr<Base> taken = std::move(handler);
      taken->post({}, std::optional<T>(std::move(value)));
      return true;
    }
    std::mutex mutex;
    std::unique_ptr<Base> handler;  // null once resumed
  };

  asio::cancellation_slot slot_;
  std::shared_ptr<Core> core_;
};

// The line of coroutines waiting on one synchronisation object, kept under that object's own
// mutex: each entry holds its Waiter and what the waiter brought along (a count, a value to
// send). A waiter whose coroutine is cancelled leaves the line by itself.
template <class T, class Extra = Unit>
class WaitQueue {
 public:
  struct Entry {
    Extra extra;
    Waiter<T> waiter;
  };

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  Entry& front() { return entries_.begin()->second; }
  Entry take_front() {
    auto first = entries_.begin();
    Entry entry = std::move(first->second);
    entries_.erase(first);
    return entry;
  }
  std::vector<Entry> take_all() {
    std::vector<Entry> all;
    all.reserve(entries_.size());
    for (auto& [serial, entry] : entries_) all.push_back(std::move(entry));
    entries_.clear();
    return all;
  }

  // Under `state->mutex`, during the operation's start: puts `waiter` at the back of the line
  // `state->*queue`. When its coroutine is cancelled the entry is taken out under the mutex,
  // `after_leave(*state, lock)` runs (it may unlock, e.g. to serve the waiters behind), and
  // the waiter is cancelled outside the lock.
  template <class State, class AfterLeave>
  static void push(const std::shared_ptr<State>& state, WaitQueue State::*queue, Waiter<T> waiter, Extra extra,
                   AfterLeave after_leave) {
    WaitQueue& line = (*state).*queue;
    const std::uint64_t serial = line.next_serial_++;
    waiter.on_cancel([weak = std::weak_ptr<State>(state), queue, serial, after_leave = std::move(after_leave)]() mutable {
      auto state = weak.lock();
      if (!state) return;
      std::unique_lock lock(state->mutex);
      std::optional<Entry> left = ((*state).*queue).take(serial);
      if (!left) return;
      after_leave(*state, lock);
      if (lock.owns_lock()) lock.unlock();
      std::move(left->waiter).cancel();
    });
    line.entries_.emplace(serial, Entry{std::move(extra), std::move(waiter)});
  }
  template <class State>
  static void push(const std::shared_ptr<State>& state, WaitQueue State::*queue, Waiter<T> waiter, Extra extra = {}) {
    push(state, queue, std::move(waiter), std::move(extra), [](State&, std::unique_lock<std::mutex>&) {});
  }

 private:
  std::optional<Entry> take(std::uint64_t serial) {
    auto found = entries_.find(serial);
    if (found == entries_.end()) return std::nullopt;
    std::optional<Entry> entry(std::move(found->second));
    entries_.erase(found);
    return entry;
  }

  std::uint64_t next_serial_ = 0;
  std::map<std::uint64_t, Entry> entries_;  // in arrival order
};

// Suspends the calling coroutine and calls `start(Waiter<T>)`; the coroutine resumes with the
// value the waiter is completed with, or throws the error it fails with.
template <class T, class Start>
Awaitable<T> suspend(Start start) {
  // Named locals, not temporaries inside the co_await expression: g++ 12 mishandles
  // non-trivial temporaries there.
  auto initiation = [start = std::move(start)](auto handler) mutable { start(Waiter<T>(std::move(handler))); };
  auto operation = asio::async_initiate<const asio::use_awaitable_t<>&, void(std::error_code, std::optional<T>)>(
      std::move(initiation), asio::use_awaitable);
  std::optional<T> value = co_await std::move(operation);
  co_return std::move(*value);
}

// suspend() for operations that yield nothing.
inline Awaitable<void> discard_value(Awaitable<Unit> operation) { co_await std::move(operation); }

}  // namespace scrivly::rt::detail
