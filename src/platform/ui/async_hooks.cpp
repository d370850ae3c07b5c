/*
 * Runs a component's coroutine on the tree's executor and reports its end to the tree. The slot
 * and the completion handler share one Running record, so the slot can drop its pointer while the
 * coroutine is still unwinding.
 */
#include "platform/ui/async_hooks.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>

#include <atomic>
#include <string>

#include "platform/runtime/task_error.h"
#include "platform/ui/tree_executor.h"

namespace scrivly::ui::detail {

struct FutureSlot::Running {
  asio::cancellation_signal cancel;
  std::atomic<bool> done = false;
  std::atomic<bool> cancelled = false;
};

void FutureSlot::start(TreeCore& core, std::string_view owner, MoveFunction<rt::Awaitable<void>()> make) {
  auto running = std::make_shared<Running>();
  running_ = running;
  core.running_futures->fetch_add(1);
  auto on_done = [running, signal = core.signal, failures = core.failures, count = core.running_futures,
                  owner](std::exception_ptr failure) {
    running->done = true;
    if (failure && !running->cancelled && !rt::is_cancellation(failure)) {
      failures->record("a future of " + std::string(owner) + " failed: " +
                       rt::exception_text(failure).value_or("an exception without a message"));
    }
    signal->notify();
    count->fetch_sub(1);
  };
  asio::co_spawn(core.executor->executor, std::move(make), asio::bind_cancellation_slot(running->cancel.slot(), std::move(on_done)));
}

void FutureSlot::cancel() {
  if (!running_) return;
  // Emptying running_ makes a later call, such as the destructor's, return at once.
  auto running = std::move(running_);
  if (running->done) return;
  // Set before the emit, so that whatever exception the cancelled body ends with is not recorded
  // as a failure.
  running->cancelled = true;
  running->cancel.emit(asio::cancellation_type::terminal);
}

}  // namespace scrivly::ui::detail
