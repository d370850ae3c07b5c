#include "platform/term/wake_flag.h"

#include <asio/associated_cancellation_slot.hpp>
#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/error.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include <mutex>
#include <system_error>

namespace scrivly::term {
namespace {

// A suspended coroutine's completion handler, type-erased.
struct Resumer {
  virtual ~Resumer() = default;
  // Posts the resumption to the coroutine's own executor.
  virtual void resume(std::error_code error) = 0;
};

template <class Handler>
struct HandlerResumer final : Resumer {
  explicit HandlerResumer(Handler h) : handler(std::move(h)) {}
  void resume(std::error_code error) override {
    auto executor = asio::get_associated_executor(handler);
    asio::post(executor, [h = std::move(handler), error]() mutable {
      asio::get_associated_cancellation_slot(h).clear();
      std::move(h)(error);
    });
  }
  Handler handler;
};

}  // namespace

struct WakeFlag::Impl {
  std::mutex lock;
  bool raised = false;
  std::unique_ptr<Resumer> waiter;

  // Takes the waiting coroutine out, under the lock.
  std::unique_ptr<Resumer> take_waiter() {
    std::lock_guard guard(lock);
    return std::move(waiter);
  }
};

WakeFlag::WakeFlag() : impl_(std::make_shared<Impl>()) {}

void WakeFlag::raise() const {
  std::unique_ptr<Resumer> waiter;
  {
    std::lock_guard guard(impl_->lock);
    if (impl_->waiter) {
      waiter = std::move(impl_->waiter);
    } else {
      impl_->raised = true;
    }
  }
  if (waiter) waiter->resume({});
}

void WakeFlag::lower() const {
  std::lock_guard guard(impl_->lock);
  impl_->raised = false;
}

namespace {

// The wait as an Asio operation. Built outside the coroutine: g++ 12 destroys temporaries
// inside a co_await expression twice, so the co_await sees no temporary that owns anything.
auto async_wait_raised(const std::shared_ptr<WakeFlag::Impl>& impl) {
  return asio::async_initiate<const asio::use_awaitable_t<>&, void(std::error_code)>(
      [impl](auto handler) {
        std::unique_lock guard(impl->lock);
        if (impl->raised) {
          impl->raised = false;
          guard.unlock();
          HandlerResumer<decltype(handler)>(std::move(handler)).resume({});
          return;
        }
        auto slot = asio::get_associated_cancellation_slot(handler);
        if (slot.is_connected()) {
          slot.assign([weak = std::weak_ptr<WakeFlag::Impl>(impl)](asio::cancellation_type) {
            auto alive = weak.lock();
            if (!alive) return;
            if (auto waiter = alive->take_waiter()) waiter->resume(asio::error::operation_aborted);
          });
        }
        impl->waiter = std::make_unique<HandlerResumer<decltype(handler)>>(std::move(handler));
      },
      asio::use_awaitable);
}

}  // namespace

asio::awaitable<void> WakeFlag::wait() const {
  const std::shared_ptr<Impl>& impl = impl_;
  co_await async_wait_raised(impl);
}

}  // namespace scrivly::term
