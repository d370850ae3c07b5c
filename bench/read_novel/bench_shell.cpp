/*
 * Mounts the local reading page under a one-route router whose initial state carries the novel's
 * path, then wraps it in the application states, so the page starts directly on that file.
 */
#include "read_novel/bench_shell.h"

#include <optional>

#include "app_base/states/app_states.h"
#include "pages/read_novel/local_read_novel.h"

namespace scrivly::bench {

ui::Element Shell(ui::Hooks& hooks, ShellProps props) {
  const AppStates states = use_app_states(hooks);
  ui::Element pages = ui::router({.routes = ui::Route{"/local-novel", [] { return ui::component<ReadLocalNovel>(); }},
                                  .initial_path = "/local-novel",
                                  .initial_state = ui::RouteState::make(props.path)});
  return provide_app_states(states, std::move(pages));
}

}  // namespace scrivly::bench
