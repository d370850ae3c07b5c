#pragma once
// The application-wide states that App creates and publishes to every page. A page finds each by
// its type: hooks.use_context<HistoryState>().

#include <optional>

#include "app/states/tts_engine_slot.h"
#include "cache/book_source_cache.h"
#include "cache/history.h"
#include "cache/tts_config.h"
#include "hooks/use_text_entry.h"
#include "hooks/use_theme.h"
#include "platform/ui/element.h"
#include "platform/ui/state.h"

namespace scrivly {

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

// `child` with every state of `states` visible to use_context by its type.
ui::Element provide_app_states(const AppStates& states, ui::Element child);

}  // namespace scrivly
