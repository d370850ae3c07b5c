#include "hooks/use_debounce_effect.h"

#include "platform/runtime/time.h"

namespace scrivly {

rt::Awaitable<void> run_debounced_effect(ui::State<bool> running, ui::MoveFunction<void()> effect,
                                         DebounceOptions options) {
  // `running` is bookkeeping only: nothing draws from it, so it is written without a redraw.
  if (options.leading && !running.get()) {
    running.set_silent(true);
    effect();
  }
  co_await rt::sleep(options.delay);
  if (options.trailing) effect();
  running.set_silent(false);
}

}  // namespace scrivly
