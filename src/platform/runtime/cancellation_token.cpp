#include "platform/runtime/cancellation_token.h"

#include "platform/runtime/completion.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace scrivly::rt {

namespace detail {

struct CancellationState {
  CancellationState() = default;
  explicit CancellationState(std::shared_ptr<CancellationState> parent) : parent(std::move(parent)) {}
  // Releases the ancestors one by one: a long chain must not unwind recursively.
  ~CancellationState() {
    std::shared_ptr<CancellationState> ancestor = std::move(parent);
    while (ancestor && ancestor.use_count() == 1) {
      std::shared_ptr<CancellationState> next = std::move(ancestor->parent);
      ancestor.reset();
      ancestor = std::move(next);
    }
  }

  // Kept alive by its children, so that dropping every handle of a token in the middle of a
  // tree still lets a cancel from above reach the tokens below it.
  std::shared_ptr<CancellationState> parent;
  std::mutex mutex;
  std::condition_variable callbacks_done;
  bool cancelled = false;
  bool running_callbacks = false;
  std::thread::id cancelling_thread;
  std::uint64_t next_id = 1;
  std::map<std::uint64_t, std::function<void()>> callbacks;
  WaitQueue<Unit> waiters;
  std::vector<std::weak_ptr<CancellationState>> children;
  std::size_t children_after_prune = 0;

  void add_child(const std::shared_ptr<CancellationState>& child) {
    // Children that are gone are dropped from time to time, so the list stays proportional to
    // the children alive.
    if (children.size() >= 2 * children_after_prune + 8) {
      std::erase_if(children, [](const auto& weak) { return weak.expired(); });
      children_after_prune = children.size();
    }
    children.push_back(child);
  }
};

namespace {

// Cancels one state; returns its children for the caller to cancel in turn.
std::vector<std::weak_ptr<CancellationState>> cancel_one(CancellationState& state) {
  std::map<std::uint64_t, std::function<void()>> callbacks;
  std::vector<WaitQueue<Unit>::Entry> waiters;
  std::vector<std::weak_ptr<CancellationState>> children;
  {
    std::lock_guard lock(state.mutex);
    if (state.cancelled) return {};
    state.cancelled = true;
    state.running_callbacks = true;
    state.cancelling_thread = std::this_thread::get_id();
    callbacks.swap(state.callbacks);
    waiters = state.waiters.take_all();
    children.swap(state.children);
  }
  for (auto& entry : waiters) std::move(entry.waiter).complete(Unit{});
  for (auto& [id, callback] : callbacks) callback();
  {
    std::lock_guard lock(state.mutex);
    state.running_callbacks = false;
  }
  state.callbacks_done.notify_all();
  return children;
}

}  // namespace
}  // namespace detail

CancelRegistration::CancelRegistration(CancelRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancelRegistration& CancelRegistration::operator=(CancelRegistration&& other) noexcept {
  if (this != &other) {
    reset();
    state_ = std::move(other.state_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void CancelRegistration::reset() {
  auto state = std::move(state_);
  if (!state) return;
  std::function<void()> removed;  // destroyed after the lock is released
  std::unique_lock lock(state->mutex);
  auto found = state->callbacks.find(id_);
  if (found != state->callbacks.end()) {
    removed = std::move(found->second);
    state->callbacks.erase(found);
    lock.unlock();
    return;
  }
  // Already taken by a cancel: wait until it has run, unless we are inside it.
  if (state->cancelling_thread != std::this_thread::get_id())
    state->callbacks_done.wait(lock, [&] { return !state->running_callbacks; });
}

CancellationToken::CancellationToken() : state_(std::make_shared<detail::CancellationState>()) {}

CancellationToken CancellationToken::child_token() const {
  auto child = std::make_shared<detail::CancellationState>(state_);
  std::lock_guard lock(state_->mutex);
  if (state_->cancelled)
    child->cancelled = true;
  else
    state_->add_child(child);
  return CancellationToken(std::move(child));
}

void CancellationToken::cancel() const {
  // Iterative, so a deep tree cannot overflow the stack.
  std::vector<std::weak_ptr<detail::CancellationState>> pending = detail::cancel_one(*state_);
  while (!pending.empty()) {
    auto next = pending.back().lock();
    pending.pop_back();
    if (!next) continue;
    auto children = detail::cancel_one(*next);
    pending.insert(pending.end(), children.begin(), children.end());
  }
}

bool CancellationToken::is_cancelled() const {
  std::lock_guard lock(state_->mutex);
  return state_->cancelled;
}

Awaitable<void> CancellationToken::cancelled() const {
  auto state = state_;
  return detail::discard_value(detail::suspend<Unit>([state](detail::Waiter<Unit> waiter) {
    std::unique_lock lock(state->mutex);
    if (state->cancelled) {
      lock.unlock();
      std::move(waiter).complete(Unit{});
      return;
    }
    detail::WaitQueue<Unit>::push(state, &detail::CancellationState::waiters, std::move(waiter));
  }));
}

CancelRegistration CancellationToken::on_cancel(std::function<void()> callback) const {
  std::unique_lock lock(state_->mutex);
  if (state_->cancelled) {
    lock.unlock();
    callback();
    return CancelRegistration();
  }
  const std::uint64_t id = state_->next_id++;
  state_->callbacks.emplace(id, std::move(callback));
  return CancelRegistration(state_, id);
}

}  // namespace scrivly::rt
