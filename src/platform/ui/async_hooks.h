#pragma once
// The hooks that run coroutines: use_future and use_async_effect. Kept apart from hooks.h so that
// a component without futures does not parse the runtime's (Asio's) headers.
//
//   ui::use_async_effect(hooks, ui::hash_of(path), [path, list]() -> rt::Awaitable<void> {
//     auto work = [path] { return scan(path); };  // a named local, see rt::spawn_blocking
//     list.set(co_await rt::spawn_blocking(std::move(work)));
//   });
//
// Futures run as coroutines on the tree's executor (the application task): they interleave with
// rendering only at their suspension points, and their completion marks the tree changed.
// Removing the component cancels them (the coroutine stops at its next suspension point with
// asio's operation_aborted); state written after that is ignored.
//
// Failures are not swallowed: an exception other than that cancellation escaping a future's body
// (one that was not cancelled) is kept by the tree, and the next Tree::update throws
// std::runtime_error("a future of <component> failed: <message>"). In the full-screen run that
// ends the run through its fatal-error path with that message; a headless test sees the throw.
// A body whose errors are expected catches them and writes them to state as values.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/runtime/runtime.h"
#include "platform/ui/hooks.h"

namespace scrivly::ui {

namespace detail {

// A running coroutine owned by a component; destroying the slot cancels it.
class FutureSlot final : public HookSlot {
 public:
  ~FutureSlot() override { cancel(); }
  // `owner` names the component in the report of a failure.
  void start(TreeCore& core, std::string_view owner, MoveFunction<rt::Awaitable<void>()> make);
  void cancel();
  std::optional<std::uint64_t> hash;  // async effects: the hash of the running future's deps

 private:
  struct Running;
  std::shared_ptr<Running> running_;
};

// The future slot of the hook being called, and what starting it needs.
struct AsyncHookAccess {
  static FutureSlot& slot(Hooks& hooks) {
    return hooks.next<FutureSlot>([] { return std::make_unique<FutureSlot>(); });
  }
  static void start(Hooks& hooks, FutureSlot& slot, MoveFunction<rt::Awaitable<void>()> make) {
    slot.start(hooks.core_, hooks.name_, std::move(make));
  }
};

}  // namespace detail

// A coroutine started once, at the first render: make() -> rt::Awaitable<void>. It is kept (and
// its completion marks the tree changed) until the component is removed.
template <class F>
void use_future(Hooks& hooks, F&& make) {
  detail::FutureSlot& slot = detail::AsyncHookAccess::slot(hooks);
  if (slot.hash) return;
  slot.hash = 0;
  detail::AsyncHookAccess::start(hooks, slot, MoveFunction<rt::Awaitable<void>()>(std::forward<F>(make)));
}

// A coroutine keyed by a 64-bit hash of its dependencies (see hash_of): started at the first
// render, and again whenever the hash differs from the running one's; the previous coroutine is
// cancelled and dropped first.
template <class F>
void use_async_effect(Hooks& hooks, std::uint64_t deps_hash, F&& make) {
  detail::FutureSlot& slot = detail::AsyncHookAccess::slot(hooks);
  if (slot.hash == deps_hash) return;
  slot.cancel();
  slot.hash = deps_hash;
  detail::AsyncHookAccess::start(hooks, slot, MoveFunction<rt::Awaitable<void>()>(std::forward<F>(make)));
}

}  // namespace scrivly::ui
