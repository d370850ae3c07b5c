#pragma once
// Running an effect after a quiet period: each change of the dependencies (or the options)
// replaces the pending run by one that waits `delay`. `leading` calls the effect at the start of
// a burst, `trailing` after the delay that follows its last change.
//
//   use_debounce_effect(hooks, voice, [config, voice] { commit(config, voice); },
//                       {.delay = std::chrono::seconds(1), .leading = false, .trailing = true});

#include <chrono>
#include <utility>

#include "platform/runtime/runtime.h"
#include "platform/ui/async_hooks.h"
#include "platform/ui/hash.h"
#include "platform/ui/hooks.h"
#include "platform/ui/move_function.h"
#include "platform/ui/state.h"

namespace scrivly {

struct DebounceOptions {
  std::chrono::milliseconds delay{0};
  bool leading = false;
  bool trailing = true;
};

// One run: the leading call (unless a dropped run of the same burst made it), the wait, the
// trailing call. `running` stays set when the run is dropped during its wait.
rt::Awaitable<void> run_debounced_effect(ui::State<bool> running, ui::MoveFunction<void()> effect,
                                         DebounceOptions options);

template <class Deps, class Effect>
void use_debounce_effect(ui::Hooks& hooks, const Deps& deps, Effect effect, DebounceOptions options) {
  ui::State<bool> running = hooks.use_state(false);
  std::uint64_t hash = ui::hash_of(deps, options.delay.count(), options.leading, options.trailing);
  ui::use_async_effect(hooks, hash, [running, effect = std::move(effect), options]() mutable {
    return run_debounced_effect(running, ui::MoveFunction<void()>(std::move(effect)), options);
  });
}

}  // namespace scrivly
