#include "platform/runtime/task.h"

#include <asio/post.hpp>

#include <exception>
#include <stdexcept>

namespace scrivly::rt::detail {

TaskControl::TaskControl() : id_(Runtime::shared().next_task_id()), strand_(Runtime::shared().make_strand()) {}

void TaskControl::abort() {
  abort_requested_.store(true, std::memory_order_release);
  // The signal is not thread-safe: emit it on the task's own strand.
  asio::post(strand_, [self = shared_from_this()] { self->signal_.emit(asio::cancellation_type::terminal); });
}

void fail_unobserved(const TaskError& error) noexcept {
  // std::terminate from inside the handler: the terminate handler sees this exception and its text.
  try {
    throw std::runtime_error("a task nobody waits for failed: " + error.display());
  } catch (...) {
    std::terminate();
  }
}

}  // namespace scrivly::rt::detail
