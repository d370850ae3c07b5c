#pragma once
// Tree-shaped cancellation. Copies of a token share one state; a child token is cancelled
// when its parent is (not the other way round). Thread-safe.
//   CancellationToken token;
//   auto child = token.child_token();
//   co_await child.cancelled();                       // returns once cancelled
//   CancelRegistration r = token.on_cancel([] {...});  // runs on the cancelling thread

#include "platform/runtime/runtime.h"

#include <functional>
#include <memory>

namespace scrivly::rt {

namespace detail {
struct CancellationState;
}

// A callback registered on a token; destroying it unregisters the callback. Once the
// destructor has returned the callback is not running (unless on this very thread) and will
// not run.
class [[nodiscard]] CancelRegistration {
 public:
  CancelRegistration() = default;
  CancelRegistration(std::shared_ptr<detail::CancellationState> state, std::uint64_t id)
      : state_(std::move(state)), id_(id) {}
  CancelRegistration(CancelRegistration&& other) noexcept;
  CancelRegistration& operator=(CancelRegistration&& other) noexcept;
  ~CancelRegistration() { reset(); }
  void reset();

 private:
  std::shared_ptr<detail::CancellationState> state_;
  std::uint64_t id_ = 0;
};

class CancellationToken {
 public:
  // A new, uncancelled tree root.
  CancellationToken();

  // A token cancelled with this one (and with its ancestors), cancellable on its own.
  CancellationToken child_token() const;
  // Cancels this token and every token below it; runs their callbacks and wakes their waiters.
  void cancel() const;
  bool is_cancelled() const;
  // Returns once the token is cancelled (at once when it already is).
  Awaitable<void> cancelled() const;
  // Runs `callback` once when the token is cancelled: at once, here, when it already is.
  CancelRegistration on_cancel(std::function<void()> callback) const;

  friend bool operator==(const CancellationToken& a, const CancellationToken& b) { return a.state_ == b.state_; }

 private:
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace scrivly::rt
