#pragma once
// A future owned by someone (a UI component): it runs as a task, reports its result through a
// callback on a worker thread, and is cancelled when its handle is destroyed.
//   FutureHandle h = rt::start_future(load(), [](TaskResult<int> r) { ... });
// Once ~FutureHandle (or cancel()) has returned, the callback is not running and never runs.
// The coroutine itself unwinds at its next suspension point, possibly after that: it must own
// (or share) everything it touches.

#include "platform/runtime/task.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace scrivly::rt {

namespace detail {
// Lets exactly one of "deliver the result" and "cancel" win, and makes cancel wait for a
// delivery already under way on another thread.
class DeliveryGate {
 public:
  // True when the result may be delivered now; end_delivery() must follow.
  bool begin_delivery();
  void end_delivery();
  // After it returns no delivery is running (unless on this very thread) and none will start.
  // True when the future had not delivered yet.
  bool close();
  bool delivered() const;

 private:
  enum class Phase { Pending, Delivering, Delivered, Closed };
  mutable std::mutex mutex_;
  std::condition_variable delivery_ended_;
  Phase phase_ = Phase::Pending;
  std::thread::id delivering_thread_;
};
}  // namespace detail

class FutureHandle {
 public:
  FutureHandle() = default;
  FutureHandle(std::shared_ptr<detail::TaskControl> control, std::shared_ptr<detail::DeliveryGate> gate)
      : control_(std::move(control)), gate_(std::move(gate)) {}
  FutureHandle(FutureHandle&&) noexcept = default;
  FutureHandle& operator=(FutureHandle&& other) noexcept;
  ~FutureHandle() { cancel(); }

  // Cancels the future unless it has delivered its result; see the guarantee above.
  void cancel();
  // True once the callback has been called and has returned.
  bool is_finished() const { return gate_ && gate_->delivered(); }
  bool is_empty() const { return control_ == nullptr; }
  std::uint64_t id() const { return control_ ? control_->id() : 0; }

 private:
  std::shared_ptr<detail::TaskControl> control_;
  std::shared_ptr<detail::DeliveryGate> gate_;
};

// Starts `work`; `on_done(TaskResult<T>)` is called once, on a worker thread, when it ends,
// unless the handle was destroyed or cancelled first.
template <class T, class OnDone>
[[nodiscard]] FutureHandle start_future(Awaitable<T> work, OnDone on_done) {
  auto gate = std::make_shared<detail::DeliveryGate>();
  auto control = detail::launch<T>(std::move(work), [gate, on_done = std::move(on_done)](TaskResult<T> result) mutable {
    if (!gate->begin_delivery()) return;
    struct EndDelivery {
      detail::DeliveryGate& gate;
      ~EndDelivery() { gate.end_delivery(); }
    } end{*gate};
    on_done(std::move(result));
  });
  return FutureHandle(std::move(control), std::move(gate));
}

}  // namespace scrivly::rt
