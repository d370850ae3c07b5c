/*
 * Settles the race between a finishing task and its owner's cancel: the gate's phase leaves
 * Pending once, under the mutex, and the side that moves it decides whether the callback runs.
 */
#include "platform/runtime/future_handle.h"

namespace scrivly::rt {

namespace detail {

bool DeliveryGate::begin_delivery() {
  std::lock_guard lock(mutex_);
  if (phase_ != Phase::Pending) return false;
  phase_ = Phase::Delivering;
  delivering_thread_ = std::this_thread::get_id();
  return true;
}

void DeliveryGate::end_delivery() {
  {
    std::lock_guard lock(mutex_);
    phase_ = Phase::Delivered;
  }
  delivery_ended_.notify_all();
}

bool DeliveryGate::close() {
  std::unique_lock lock(mutex_);
  if (phase_ == Phase::Pending) {
    phase_ = Phase::Closed;
    return true;
  }
  // Closing from inside the callback itself must not wait for that callback.
  if (phase_ == Phase::Delivering && delivering_thread_ != std::this_thread::get_id())
    delivery_ended_.wait(lock, [this] { return phase_ != Phase::Delivering; });
  return false;
}

bool DeliveryGate::delivered() const {
  std::lock_guard lock(mutex_);
  return phase_ == Phase::Delivered;
}

}  // namespace detail

FutureHandle& FutureHandle::operator=(FutureHandle&& other) noexcept {
  if (this != &other) {
    // The future held so far is cancelled first, which can block until its callback returns on
    // another thread.
    cancel();
    control_ = std::move(other.control_);
    gate_ = std::move(other.gate_);
  }
  return *this;
}

void FutureHandle::cancel() {
  if (!gate_) return;
  // Only the call that moves the gate from Pending to Closed aborts the task; repeated or late
  // cancels do not.
  if (gate_->close()) control_->abort();
}

}  // namespace scrivly::rt
