#pragma once
// A test shell for pages: the application-wide states and the real route table, like App, but
// without the start-up load, and with the states and the router handed out to the test.
//
//   ShellProbe probe;
//   ui::HeadlessTerminal term([&] { return ui::component<TestShell>({.probe = &probe}); }, 80, 24);
//   probe.router.push("/theme-setting");

#include <optional>
#include <utility>

#include "app/cli/cli.h"
#include "app/layout/app_layout.h"
#include "app/navigation/paths.h"
#include "app/shell/routes.h"
#include "app/states/app_states.h"
#include "platform/ui/ui.h"

namespace scrivly::testing {

struct ShellProbe {
  ui::RouterHandle router;
  HistoryState history;
  BookSourceCacheState book_sources;
  ThemeState theme;
  ui::State<bool> editing;
  ui::ExitHandle exit;
};

struct ProbeLayoutProps {
  ShellProbe* probe = nullptr;
};

// AppLayout, with the router handed to the probe.
inline ui::Element ProbeLayout(ui::Hooks& hooks, ProbeLayoutProps props) {
  props.probe->router = hooks.use_router();
  return ui::component<AppLayout>();
}

struct TestShellProps {
  ShellProbe* probe = nullptr;
  std::optional<Commands> command{};
  const History* history = nullptr;  // copied (as a value that never saves) at the first render
};

inline ui::Element TestShell(ui::Hooks& hooks, TestShellProps props) {
  ThemeState theme = hooks.use_state_with([] { return default_theme(); });
  HistoryState history = hooks.use_state_with([&] {
    return props.history ? std::optional<History>(props.history->clone_for_display()) : std::nullopt;
  });
  BookSourceCacheState book_sources = hooks.use_state(std::optional<BookSourceCache>{});
  TtsConfigState tts_config = hooks.use_state(TTSConfig{});
  TtsEngineState tts_engine = hooks.use_state(TtsEngineSlot{});
  ui::State<bool> editing = hooks.use_state(false);
  props.probe->history = history;
  props.probe->book_sources = book_sources;
  props.probe->theme = theme;
  props.probe->editing = editing;
  props.probe->exit = hooks.use_exit();

  ui::Route root = app_routes();
  root.component = [probe = props.probe] { return ui::component<ProbeLayout>({.probe = probe}); };
  ui::Element pages = ui::router({.routes = std::move(root),
                                  .initial_path = paths::kHome,
                                  .initial_state = ui::RouteState::make(std::move(props.command))});
  return provide_app_states({.theme = theme,
                             .history = history,
                             .book_sources = book_sources,
                             .tts_config = tts_config,
                             .tts_engine = tts_engine,
                             .is_editing = editing},
                            std::move(pages));
}

}  // namespace scrivly::testing
