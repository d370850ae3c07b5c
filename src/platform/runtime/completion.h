#pragma once
// Building blocks for the runtime's own awaitable operations: a waiting coroutine becomes a
// Waiter that any thread may complete (its resumption is posted to the coroutine's own
// executor), and that learns when the coroutine is cancelled.

#include "platform/runtime/runtime.h"

#include <asio/associated_cancellation_slot.hpp>
#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/cancellation_type.hpp>
#include <asio/error.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include <memory>
#include <optional>
#include <system_error>
#include <utility>

namespace scrivly::rt::detail {

// One suspended coroutine waiting for a value of type T.
template <class T>
class Waiter {
 public:
  template <class Handler>
  explicit Waiter(Handler&& handler)
      : slot_(asio::get_associated_cancellation_slot(handler)),
        impl_(std::make_unique<Impl<std::decay_t<Handler>>>(std::forward<Handler>(handler))) {}

  // Runs `on_cancel()` when the coroutine is cancelled while it waits. Call only during the
  // operation's start (on the coroutine's own thread). `on_cancel` must do nothing once the
  // waiter has been completed; it runs on the thread that cancels.
  template <class F>
  void on_cancel(F on_cancel) {
    if (!slot_.is_connected()) return;
    slot_.assign([on_cancel = std::move(on_cancel)](asio::cancellation_type type) mutable {
      if ((type & (asio::cancellation_type::terminal | asio::cancellation_type::partial |
                   asio::cancellation_type::total)) != asio::cancellation_type::none)
        on_cancel();
    });
  }

  // Resumes the coroutine with `value`. Any thread; the resumption is posted.
  void complete(T value) && { std::move(*this).finish({}, std::move(value)); }
  // Resumes the coroutine with an error (thrown there as asio::system_error).
  void fail(std::error_code error) && { std::move(*this).finish(error, std::nullopt); }
  void cancel() && { std::move(*this).fail(asio::error::operation_aborted); }

 private:
  void finish(std::error_code error, std::optional<T> value) && {
    auto impl = std::move(impl_);
    impl->post(error, std::move(value));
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

  asio::cancellation_slot slot_;
  std::unique_ptr<Base> impl_;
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
