#pragma once
// One run of a page initialiser: raises the loading flag when the initialiser has not finished
// 200 ms after the start, stores its value or its error, then lowers the flag.

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include "platform/base/result.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/task.h"
#include "platform/ui/state.h"

namespace scrivly {

inline constexpr std::chrono::milliseconds kLoadingFlagDelay{200};

// The three state cells of a page initialiser, as the page reads them at each draw.
template <class T, class E>
struct InitState {
  ui::State<std::optional<T>> value;
  ui::State<bool> loading;
  ui::State<std::optional<E>> error;
};

// Set once the run has stored its outcome. Checked by the timer under the loading flag's lock,
// so a completion that comes first is never followed by a raised flag.
using CompletionFlag = std::shared_ptr<std::atomic<bool>>;

// Waits `delay`, then raises `loading` unless `done` is set.
rt::Awaitable<void> raise_loading_after_delay(CompletionFlag done, ui::State<bool> loading,
                                              std::chrono::milliseconds delay);

// Sets `done` and lowers `loading` in one step.
void finish_loading(const CompletionFlag& done, ui::State<bool> loading);

// Clears a stored error so that the dialog of an earlier failure goes away when a new run starts.
template <class E>
void clear_error(ui::State<std::optional<E>>& error) {
  if (error.read([](const std::optional<E>& e) { return e.has_value(); })) error.set(std::nullopt);
}

// The timer task of a run; aborted when the run ends early (abandoned or dropped).
class LoadingTimer {
 public:
  LoadingTimer(CompletionFlag done, ui::State<bool> loading)
      : handle_(rt::spawn(raise_loading_after_delay(std::move(done), std::move(loading), kLoadingFlagDelay))) {}
  ~LoadingTimer() {
    if (!joined_) handle_.abort();
  }
  LoadingTimer(const LoadingTimer&) = delete;
  LoadingTimer& operator=(const LoadingTimer&) = delete;

  rt::Awaitable<void> join() {
    (void)co_await handle_.join();
    joined_ = true;
  }

 private:
  rt::JoinHandle<void> handle_;
  bool joined_ = false;
};

// One run of `init`, a function giving rt::Awaitable<Result<T, E>>. The function is kept in the
// run's frame until its computation ends, so a capturing lambda coroutine is safe.
template <class T, class E, class Init>
rt::Awaitable<void> run_initialiser(InitState<T, E> state, Init init) {
  clear_error(state.error);
  auto done = std::make_shared<std::atomic<bool>>(false);
  LoadingTimer timer(done, state.loading);
  Result<T, E> outcome = co_await init();
  if (outcome.ok()) {
    state.value.set(std::optional<T>(std::move(outcome).value()));
  } else {
    state.error.set(std::optional<E>(std::move(outcome).error()));
  }
  finish_loading(done, state.loading);
  co_await timer.join();
}

}  // namespace scrivly
