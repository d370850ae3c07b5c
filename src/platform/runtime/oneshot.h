#pragma once
// A one-slot channel: one value sent once from any thread, received by one coroutine.
//   auto [tx, rx] = rt::oneshot<int>();
//   std::move(tx).send(42);            // false when the receiver is gone (the value is dropped)
//   std::optional<int> v = co_await rx.recv();  // nullopt when the sender was dropped unsent

#include "platform/runtime/completion.h"

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace scrivly::rt {

namespace detail {
template <class T>
struct OneshotState {
  std::mutex mutex;
  std::optional<T> value;
  bool sender_gone = false;
  bool receiver_gone = false;
  WaitQueue<std::optional<T>> receiver;  // the receiving coroutine while it waits
};
}  // namespace detail

template <class T>
class OneshotSender {
 public:
  explicit OneshotSender(std::shared_ptr<detail::OneshotState<T>> state) : state_(std::move(state)) {}
  OneshotSender(OneshotSender&&) noexcept = default;
  OneshotSender& operator=(OneshotSender&& other) noexcept {
    if (this != &other) {
      close();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  ~OneshotSender() { close(); }

  // Sends the value; false (and the value is dropped) when the receiver is gone.
  bool send(T value) && {
    auto state = std::move(state_);
    if (!state) return false;
    std::unique_lock lock(state->mutex);
    state->sender_gone = true;
    if (state->receiver_gone) return false;
    if (state->receiver.empty()) {
      state->value.emplace(std::move(value));
      return true;
    }
    auto entry = state->receiver.take_front();
    lock.unlock();
    // A receiver cancelled meanwhile may wait again: the value stays for it.
    std::optional<T> offered(std::move(value));
    if (std::move(entry.waiter).deliver(offered)) return true;
    lock.lock();
    if (!state->receiver_gone) state->value = std::move(offered);
    return true;
  }

  // True when the receiver is gone.
  bool is_closed() const {
    if (!state_) return true;
    std::lock_guard lock(state_->mutex);
    return state_->receiver_gone;
  }

 private:
  void close() {
    auto state = std::move(state_);
    if (!state) return;
    std::unique_lock lock(state->mutex);
    state->sender_gone = true;
    if (state->receiver.empty()) return;
    auto entry = state->receiver.take_front();
    lock.unlock();
    std::move(entry.waiter).complete(std::optional<T>());
  }

  std::shared_ptr<detail::OneshotState<T>> state_;
};

template <class T>
class OneshotReceiver {
 public:
  explicit OneshotReceiver(std::shared_ptr<detail::OneshotState<T>> state) : state_(std::move(state)) {}
  OneshotReceiver(OneshotReceiver&&) noexcept = default;
  OneshotReceiver& operator=(OneshotReceiver&& other) noexcept {
    if (this != &other) {
      close();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  ~OneshotReceiver() { close(); }

  // The value, or nullopt when the sender was dropped without sending (or it was taken already).
  // A cancelled wait leaves the channel as it was.
  Awaitable<std::optional<T>> recv() {
    auto state = state_;
    return detail::suspend<std::optional<T>>([state](detail::Waiter<std::optional<T>> waiter) {
      std::unique_lock lock(state->mutex);
      if (state->value || state->sender_gone) {
        std::optional<T> value = std::move(state->value);
        state->value.reset();
        lock.unlock();
        std::move(waiter).complete(std::move(value));
        return;
      }
      detail::WaitQueue<std::optional<T>>::push(state, &detail::OneshotState<T>::receiver, std::move(waiter));
    });
  }

  // The value when it has arrived; never waits.
  std::optional<T> try_recv() {
    std::lock_guard lock(state_->mutex);
    std::optional<T> value = std::move(state_->value);
    state_->value.reset();
    return value;
  }

 private:
  void close() {
    auto state = std::move(state_);
    if (!state) return;
    std::optional<T> dropped;
    std::lock_guard lock(state->mutex);
    state->receiver_gone = true;
    dropped = std::move(state->value);
    state->value.reset();
  }

  std::shared_ptr<detail::OneshotState<T>> state_;
};

template <class T>
struct Oneshot {
  OneshotSender<T> sender;
  OneshotReceiver<T> receiver;
};

template <class T>
Oneshot<T> oneshot() {
  auto state = std::make_shared<detail::OneshotState<T>>();
  return Oneshot<T>{OneshotSender<T>(state), OneshotReceiver<T>(state)};
}

}  // namespace scrivly::rt
