#pragma once
// The start-up load: the reading history, the book sources, the read-aloud settings and the
// theme, each put into its application-wide state right after its file has been read.

#include "app_base/states/app_states.h"
#include "error/app_error.h"

namespace scrivly {

// Stops at the first reader that fails and returns its error; the states filled before keep
// their values. An unreadable "theme.json" is not an error: the default theme stays.
AppResult<Unit> load_app_state(HistoryState history, BookSourceCacheState book_sources, TtsConfigState tts_config,
                               ThemeState theme);

}  // namespace scrivly
