#include "read_novel/bench_shell.h"

#include <optional>

#include "app_base/states/app_states.h"
#include "cache/book_source_cache.h"
#include "cache/history.h"
#include "cache/tts_config.h"
#include "pages/read_novel/local_read_novel.h"

namespace scrivly::bench {

ui::Element Shell(ui::Hooks& hooks, ShellProps props) {
  AppStates states{.theme = hooks.use_state_with([] { return default_theme(); }),
                   .history = hooks.use_state(std::optional<History>{}),
                   .book_sources = hooks.use_state(std::optional<BookSourceCache>{}),
                   .tts_config = hooks.use_state(TTSConfig{}),
                   .tts_engine = hooks.use_state(TtsEngineSlot{}),
                   .is_editing = hooks.use_state(false)};
  ui::Element pages = ui::router({.routes = ui::Route{"/local-novel", [] { return ui::component<ReadLocalNovel>(); }},
                                  .initial_path = "/local-novel",
                                  .initial_state = ui::RouteState::make(props.path)});
  return provide_app_states(states, std::move(pages));
}

}  // namespace scrivly::bench
