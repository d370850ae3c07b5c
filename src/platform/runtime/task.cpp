#include "platform/runtime/task.h"

#include <asio/post.hpp>

namespace scrivly::rt::detail {

TaskControl::TaskControl() : id_(Runtime::shared().next_task_id()), strand_(Runtime::shared().make_strand()) {}

void TaskControl::abort() {
  abort_requested_.store(true, std::memory_order_release);
  // The signal is not thread-safe: emit it on the task's own strand.
  asio::post(strand_, [self = shared_from_this()] { self->signal_.emit(asio::cancellation_type::terminal); });
}

}  // namespace scrivly::rt::detail
