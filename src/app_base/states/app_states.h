#pragma once
// The application-wide states that App creates and publishes to every page. A page finds each by
// its type: hooks.use_context<HistoryState>(). The state files' types are only declared here: a
// file that reads a state includes its header (cache/history.h, ...).

#include <optional>

#include "app_base/states/tts_engine_slot.h"
#include "hooks/use_text_entry.h"
#include "hooks/use_theme.h"
#include "platform/ui/element.h"
#include "platform/ui/state.h"

namespace scrivly {

class History;          // cache/history.h
class BookSourceCache;  // cache/book_source_cache.h
class TTSConfig;        // cache/tts_config.h

using HistoryState = ui::State<std::optional<History>>;
using BookSourceCacheState = ui::State<std::optional<BookSourceCache>>;
using TtsConfigState = ui::State<TTSConfig>;
using TtsEngineState = ui::State<TtsEngineSlot>;

// The application-wide states, as App creates them (and a test shell like it).
struct AppStates {
  ThemeState theme;
  HistoryState history;
  BookSourceCacheState book_sources;
  TtsConfigState tts_config;
  TtsEngineState tts_engine;
  ui::State<bool> is_editing;  // provided as IsEditing
};

// The application-wide states as they are before anything is loaded: the default theme, no
// history, no book sources, the default read-aloud settings, no engine, nobody typing.
AppStates use_app_states(ui::Hooks& hooks);

// `child` with every state of `states` visible to use_context by its type.
ui::Element provide_app_states(const AppStates& states, ui::Element child);

}  // namespace scrivly
