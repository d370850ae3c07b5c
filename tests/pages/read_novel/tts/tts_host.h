#pragma once
// A host for the read-aloud settings components: the read-aloud states (and the others, at
// their defaults) provided above one child, with their handles handed to the test.

#include <functional>
#include <utility>

#include "app_base/states/app_states.h"
#include "cache/book_source_cache.h"
#include "cache/history.h"
#include "cache/tts_config.h"
#include "platform/ui/ui.h"
#include "theme/theme_config.h"

namespace scrivly::testing {

struct TtsProbe {
  TtsConfigState config;
  TtsEngineState engine;
};

struct TtsHostProps {
  TtsProbe* probe = nullptr;
  std::function<ui::Element()> child{};
};

inline ui::Element TtsHost(ui::Hooks& hooks, TtsHostProps props) {
  ThemeState theme = hooks.use_state_with([] { return default_theme(); });
  HistoryState history = hooks.use_state(std::optional<History>{});
  BookSourceCacheState book_sources = hooks.use_state(std::optional<BookSourceCache>{});
  props.probe->config = hooks.use_state(TTSConfig{});
  props.probe->engine = hooks.use_state(TtsEngineSlot{});
  ui::State<bool> editing = hooks.use_state(false);
  return provide_app_states({.theme = theme,
                             .history = history,
                             .book_sources = book_sources,
                             .tts_config = props.probe->config,
                             .tts_engine = props.probe->engine,
                             .is_editing = editing},
                            props.child());
}

}  // namespace scrivly::testing
