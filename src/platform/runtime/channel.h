#pragma once
// A bounded multi-producer, single-consumer channel. Thread-safe: try_send never waits and may
// be called from any thread (an audio thread included).
//   auto [tx, rx] = rt::channel<Event>(1);
//   tx.try_send(e);                          // Full / Closed: the value is dropped
//   bool sent = co_await tx.send(e);         // waits for room; false when the receiver is gone
//   std::optional<Event> e = co_await rx.recv();  // nullopt once all senders are gone and
//                                                 // the buffer is empty
// Waiting senders are served in arrival order. A cancelled send or recv changes nothing.

#include "platform/base/result.h"
#include "platform/runtime/completion.h"

#include <cassert>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace scrivly::rt {

enum class TrySendError { Full, Closed };

namespace detail {
template <class T>
struct ChannelState {
  explicit ChannelState(std::size_t capacity) : capacity(capacity) {}

  std::mutex mutex;
  const std::size_t capacity;
  std::deque<T> buffer;
  std::size_t sender_count = 1;
  bool closed = false;  // receiver gone or closed
  WaitQueue<std::optional<T>> receiver;  // the receiving coroutine while it waits
  WaitQueue<bool, T> waiting_senders;     // each with the value it sends

  struct Delivery {
    ChannelState& state;
    Waiter<std::optional<T>> receiver;
    T value;
    // Outside the lock. A receiver cancelled meanwhile finds the value at the front next time.
    void complete() && {
      std::optional<T> offered(std::move(value));
      if (std::move(receiver).deliver(offered)) return;
      std::lock_guard lock(state.mutex);
      state.buffer.push_front(std::move(*offered));
    }
  };
  // Under the lock: hands `value` to the waiting receiver (complete it after unlocking), or
  // buffers it.
  std::optional<Delivery> deliver(T value) {
    if (receiver.empty()) {
      buffer.push_back(std::move(value));
      return std::nullopt;
    }
    return Delivery{*this, receiver.take_front().waiter, std::move(value)};
  }
};
}  // namespace detail

template <class T>
class Sender {
 public:
  explicit Sender(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
  Sender(const Sender& other) : state_(other.state_) {
    std::lock_guard lock(state_->mutex);
    ++state_->sender_count;
  }
  Sender(Sender&&) noexcept = default;
  Sender& operator=(Sender other) noexcept {
    std::swap(state_, other.state_);
    return *this;
  }
  ~Sender() { drop(); }

  // Sends at once, or fails (dropping the value) when the buffer is full or the receiver gone.
  Status<TrySendError> try_send(T value) const {
    std::unique_lock lock(state_->mutex);
    if (state_->closed) return err(TrySendError::Closed);
    if (state_->buffer.size() >= state_->capacity || !state_->waiting_senders.empty())
      return err(TrySendError::Full);
    auto delivery = state_->deliver(std::move(value));
    lock.unlock();
    if (delivery) std::move(*delivery).complete();
    return Unit{};
  }

  // Waits for room and sends; false (value dropped) when the receiver is gone.
  Awaitable<bool> send(T value) const {
    auto state = state_;
    return detail::suspend<bool>([state, value = std::move(value)](detail::Waiter<bool> waiter) mutable {
      std::unique_lock lock(state->mutex);
      if (state->closed) {
        lock.unlock();
        std::move(waiter).complete(false);
        return;
      }
      if (state->buffer.size() < state->capacity && state->waiting_senders.empty()) {
        auto delivery = state->deliver(std::move(value));
        lock.unlock();
        if (delivery) std::move(*delivery).complete();
        std::move(waiter).complete(true);
        return;
      }
      detail::WaitQueue<bool, T>::push(state, &detail::ChannelState<T>::waiting_senders, std::move(waiter), std::move(value));
    });
  }

  // True when the receiver is gone.
  bool is_closed() const {
    std::lock_guard lock(state_->mutex);
    return state_->closed;
  }

 private:
  void drop() {
    if (!state_) return;
    auto state = std::move(state_);
    std::unique_lock lock(state->mutex);
    if (--state->sender_count > 0 || state->receiver.empty()) return;
    auto woken = state->receiver.take_front();
    lock.unlock();
    std::move(woken.waiter).complete(std::optional<T>());
  }

  std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
class Receiver {
 public:
  explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
  Receiver(Receiver&&) noexcept = default;
  Receiver& operator=(Receiver other) noexcept {
    std::swap(state_, other.state_);
    return *this;
  }
  ~Receiver() {
    if (!state_) return;
    close();
    std::deque<T> dropped;
    std::lock_guard lock(state_->mutex);
    dropped.swap(state_->buffer);
  }

  // The next value; nullopt when the buffer is empty and every sender is gone (or after
  // close() once the buffer is drained).
  Awaitable<std::optional<T>> recv() {
    auto state = state_;
    return detail::suspend<std::optional<T>>([state](detail::Waiter<std::optional<T>> waiter) {
      std::unique_lock lock(state->mutex);
      if (!state->buffer.empty() || state->sender_count == 0 || state->closed) {
        std::optional<T> value = take_front(*state);
        lock.unlock();
        std::move(waiter).complete(std::move(value));
        return;
      }
      detail::WaitQueue<std::optional<T>>::push(state, &detail::ChannelState<T>::receiver, std::move(waiter));
    });
  }

  // The next value when one is buffered; never waits.
  std::optional<T> try_recv() {
    std::unique_lock lock(state_->mutex);
    return take_front(*state_);
  }

  // Refuses further sends (waiting senders get false); buffered values can still be received.
  void close() {
    std::vector<typename detail::WaitQueue<bool, T>::Entry> refused;  // their values dropped
    {
      std::lock_guard lock(state_->mutex);
      state_->closed = true;
      refused = state_->waiting_senders.take_all();
    }
    for (auto& entry : refused) std::move(entry.waiter).complete(false);
  }

 private:
  // Under the lock: pops the front value and lets the first waiting sender in.
  static std::optional<T> take_front(detail::ChannelState<T>& state) {
    if (state.buffer.empty()) return std::nullopt;
    std::optional<T> value(std::move(state.buffer.front()));
    state.buffer.pop_front();
    if (!state.waiting_senders.empty()) {
      auto first = state.waiting_senders.take_front();
      state.buffer.push_back(std::move(first.extra));
      std::move(first.waiter).complete(true);  // posts only; safe under the lock
    }
    return value;
  }

  std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
struct Channel {
  Sender<T> sender;
  Receiver<T> receiver;
};

// `capacity` at least 1.
template <class T>
Channel<T> channel(std::size_t capacity) {
  assert(capacity >= 1);
  auto state = std::make_shared<detail::ChannelState<T>>(capacity);
  return Channel<T>{Sender<T>(state), Receiver<T>(state)};
}

}  // namespace scrivly::rt
