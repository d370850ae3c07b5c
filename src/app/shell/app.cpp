#include "app/shell/app.h"

#include <iostream>
#include <string>

#include "app/shell/load_app_state.h"
#include "app/shell/routes.h"
#include "app/shell/save_at_exit.h"
#include "app_base/dialogs/warning_modal.h"
#include "app_base/navigation/paths.h"
#include "app_base/states/app_states.h"
#include "cache/book_source_cache.h"
#include "cache/history.h"
#include "cache/state_file_temporary.h"
#include "cache/tts_config.h"
#include "components/loading/loading.h"
#include "platform/runtime/blocking.h"
#include "platform/ui/async_hooks.h"

namespace scrivly {

namespace {

struct StartupStates {
  ui::State<bool> is_loading;
  HistoryState history;
  BookSourceCacheState book_sources;
  TtsConfigState tts_config;
  ThemeState theme;
  ui::State<std::optional<std::string>> startup_error;
};

// The load runs on the blocking pool, so the loading screen is drawn and Ctrl+C is seen while
// the files are read; temporary files left by a killed save are removed first. A failure keeps
// only the error's text.
rt::Awaitable<void> init_app_state(StartupStates states) {
  auto load = [states] {
    remove_stale_state_temporaries();
    return load_app_state(states.history, states.book_sources, states.tts_config, states.theme);
  };
  auto loading = rt::spawn_blocking(std::move(load));
  AppResult<Unit> loaded = co_await std::move(loading);
  if (!loaded.ok()) states.startup_error.set(loaded.error().display());
  states.is_loading.set(false);
}

}  // namespace

ui::Element App(ui::Hooks& hooks, AppProps props) {
  ui::State<bool> is_loading = hooks.use_state(true);
  const AppStates states = use_app_states(hooks);
  ui::State<std::optional<std::string>> startup_error = hooks.use_state(std::optional<std::string>{});
  ui::use_future(hooks, [startup = StartupStates{is_loading, states.history, states.book_sources, states.tts_config,
                                                  states.theme, startup_error}] { return init_app_state(startup); });
  // App goes last, when the run has given the terminal back: the pages have saved by then.
  hooks.use_on_unmount([states] {
    save_app_states_at_exit(states.history, states.book_sources, states.tts_config, std::cerr);
  });

  if (std::optional<std::string> error = startup_error.get())
    return ui::component<WarningModal>({.message = std::move(*error), .is_error = true, .open = true});
  if (is_loading.get()) return ui::component<Loading>({.tip = kLoadingCacheTip});

  ui::Element pages = ui::router({.routes = app_routes(),
                                  .initial_path = paths::kHome,
                                  .initial_state = ui::RouteState::make(std::move(props.command))});
  return provide_app_states(states, std::move(pages));
}

}  // namespace scrivly
