#pragma once
// A test shell for pages: the application-wide states, AppLayout at "/" and Home at "/home" like
// App, but without the start-up load, with the pages the test routes to, and with the states and
// the router handed out to the test. A test program links only the pages it names.
//
//   ShellProbe probe;
//   ui::HeadlessTerminal term([&] {
//     return ui::component<TestShell>({.probe = &probe,
//                                      .pages = ui::routes(page_route<ThemeSetting>(paths::kThemeSetting))});
//   }, 80, 24);
//   probe.router.push("/theme-setting");

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app_base/cli/cli.h"
#include "app/layout/app_layout.h"
#include "app_base/navigation/paths.h"
#include "app/home/home.h"
#include "app_base/states/app_states.h"
#include "cache/book_source_cache.h"
#include "cache/history.h"
#include "cache/tts_config.h"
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

// A route to `Page` at `path`, as the route table has it.
template <auto Page>
ui::Route page_route(std::string_view path) {
  return ui::Route{std::string(path), [] { return ui::component<Page>(); }};
}

// A route at `path` whose page shows only the path: for a page the test navigates to without
// looking at it.
inline ui::Route stub_route(std::string_view path) {
  return ui::Route{std::string(path), [text = std::string(path)] { return ui::text({.text = widgets::Text(text)}); }};
}

// A stub route at each of `paths`.
inline std::vector<ui::Route> stub_routes(std::initializer_list<std::string_view> paths) {
  std::vector<ui::Route> routes;
  for (std::string_view path : paths) routes.push_back(stub_route(path));
  return routes;
}

struct TestShellProps {
  ShellProbe* probe = nullptr;
  std::vector<ui::Route> pages{};  // below AppLayout, with Home unless one is at "/home"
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

  std::vector<ui::Route> children = std::move(props.pages);
  if (std::none_of(children.begin(), children.end(), [](const ui::Route& r) { return r.path == paths::kHome; }))
    children.push_back(page_route<Home>(paths::kHome));
  ui::Route root{paths::kRoot, [probe = props.probe] { return ui::component<ProbeLayout>({.probe = probe}); },
                 std::move(children)};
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
