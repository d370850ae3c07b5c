#pragma once
// Tasks on the shared runtime. Each task runs on a strand of its own (its code never runs on two
// threads at once) and has a numeric id.
//   JoinHandle<int> h = rt::spawn(compute());
//   h.abort();                                  // cancelled at its next suspension point
//   TaskResult<int> r = co_await h.join();      // the value, or TaskError (cancelled / panicked)
// Dropping a JoinHandle detaches the task; it runs on. A detached task that panics ends the
// process through std::terminate with the failure's text (the terminal restored by the
// terminate handler): no failure vanishes unseen.

#include "platform/base/result.h"
#include "platform/runtime/oneshot.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/task_error.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include <atomic>
#include <cstdint>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <utility>

namespace scrivly::rt {

template <class T>
using TaskResult = Result<Output<T>, TaskError>;

namespace detail {

// Ends the process through std::terminate, with `error` as the current exception's text.
[[noreturn]] void fail_unobserved(const TaskError& error) noexcept;

// The id, strand and cancellation signal of one task.
class TaskControl : public std::enable_shared_from_this<TaskControl> {
 public:
  TaskControl();
  TaskControl(const TaskControl&) = delete;
  TaskControl& operator=(const TaskControl&) = delete;

  std::uint64_t id() const { return id_; }
  const asio::strand<asio::io_context::executor_type>& strand() const { return strand_; }
  asio::cancellation_slot slot() { return signal_.slot(); }

  // Any thread: cancels the task at its next suspension point.
  void abort();
  bool abort_requested() const { return abort_requested_.load(std::memory_order_acquire); }
  bool finished() const { return finished_.load(std::memory_order_acquire); }
  void mark_finished() { finished_.store(true, std::memory_order_release); }

 private:
  std::uint64_t id_;
  asio::strand<asio::io_context::executor_type> strand_;
  asio::cancellation_signal signal_;  // used on the strand only
  std::atomic<bool> abort_requested_{false};
  std::atomic<bool> finished_{false};
};

template <class T>
TaskResult<T> task_failure(const TaskControl& control, const std::exception_ptr& exception) {
  if (control.abort_requested() && is_cancellation(exception)) return err(TaskError::cancelled(control.id()));
  return err(TaskError::from_exception(control.id(), exception));
}

template <class T, class OnDone>
Awaitable<void> run_task(Awaitable<T> work, std::shared_ptr<TaskControl> control, OnDone on_done) {
  std::optional<TaskResult<T>> result;
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(work);
      result.emplace(Unit{});
    } else {
      result.emplace(co_await std::move(work));
    }
  } catch (...) {
    result.emplace(task_failure<T>(*control, std::current_exception()));
  }
  control->mark_finished();
  on_done(std::move(*result));
}

// Starts `work` on a new task; `on_done(TaskResult<T>)` runs on the task's strand when it ends.
template <class T, class OnDone>
std::shared_ptr<TaskControl> launch(Awaitable<T> work, OnDone on_done) {
  auto control = std::make_shared<TaskControl>();
  asio::co_spawn(control->strand(), run_task<T>(std::move(work), control, std::move(on_done)),
                 asio::bind_cancellation_slot(control->slot(), asio::detached));
  return control;
}

}  // namespace detail

// Aborts a task without waiting for it.
class AbortHandle {
 public:
  explicit AbortHandle(std::shared_ptr<detail::TaskControl> control) : control_(std::move(control)) {}
  std::uint64_t id() const { return control_->id(); }
  void abort() const { control_->abort(); }
  bool is_finished() const { return control_->finished(); }

 private:
  std::shared_ptr<detail::TaskControl> control_;
};

template <class T>
class JoinHandle {
 public:
  JoinHandle(std::shared_ptr<detail::TaskControl> control, OneshotReceiver<TaskResult<T>> result)
      : control_(std::move(control)), result_(std::move(result)) {}
  JoinHandle(JoinHandle&&) noexcept = default;
  JoinHandle& operator=(JoinHandle&&) noexcept = default;
  // A panic that arrived before the handle was dropped, and was never joined, is not lost.
  ~JoinHandle() {
    if (!control_) return;  // moved from
    auto left = result_.try_recv();
    if (left && !left->ok() && left->error().is_panic()) detail::fail_unobserved(left->error());
  }

  std::uint64_t id() const { return control_->id(); }
  void abort() const { control_->abort(); }
  bool is_finished() const { return control_->finished(); }
  AbortHandle abort_handle() const { return AbortHandle(control_); }

  // Waits for the task's result; call once. Cancelling the waiting coroutine leaves the task
  // running (and join may be called again).
  Awaitable<TaskResult<T>> join() {
    auto control = control_;
    std::optional<TaskResult<T>> result = co_await result_.recv();
    if (!result) co_return err(TaskError::cancelled(control->id()));
    co_return std::move(*result);
  }

 private:
  std::shared_ptr<detail::TaskControl> control_;
  OneshotReceiver<TaskResult<T>> result_;
};

// Runs `work` as a task on the shared runtime.
template <class T>
JoinHandle<T> spawn(Awaitable<T> work) {
  auto [sender, receiver] = oneshot<TaskResult<T>>();
  auto control = detail::launch<T>(std::move(work), [sender = std::move(sender)](TaskResult<T> result) mutable {
    std::optional<TaskError> panic;
    if (!result.ok() && result.error().is_panic()) panic = result.error();
    if (!std::move(sender).send(std::move(result)) && panic) detail::fail_unobserved(*panic);
  });
  return JoinHandle<T>(std::move(control), std::move(receiver));
}

// Runs `work` as a task and calls `on_done(TaskResult<T>)` on a worker thread when it ends.
template <class T, class OnDone>
AbortHandle spawn_with_callback(Awaitable<T> work, OnDone on_done) {
  return AbortHandle(detail::launch<T>(std::move(work), std::move(on_done)));
}

// Runs `work` on the shared runtime and blocks the calling thread until it ends; an exception
// escaping `work` is rethrown here. Never call it on a worker thread.
template <class T>
Output<T> block_on(Awaitable<T> work) {
  std::promise<Output<T>> promise;
  auto future = promise.get_future();
  auto body = [](Awaitable<T> work, std::promise<Output<T>>& promise) -> Awaitable<void> {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await std::move(work);
        promise.set_value(Unit{});
      } else {
        promise.set_value(co_await std::move(work));
      }
    } catch (...) {
      promise.set_exception(std::current_exception());
    }
  };
  asio::co_spawn(Runtime::shared().make_strand(), body(std::move(work), promise), asio::detached);
  return future.get();
}

}  // namespace scrivly::rt
