/*
 * Loads the history, the book sources, the read-aloud settings and the theme in that order. If the
 * book sources fail to load, for example, the history is already set while the read-aloud settings
 * and the theme stay as they were.
 */
#include "app/shell/load_app_state.h"

#include "cache/book_source_cache.h"
#include "cache/history.h"
#include "cache/tts_config.h"
#include "theme/theme_file.h"

namespace scrivly {

AppResult<Unit> load_app_state(HistoryState history, BookSourceCacheState book_sources, TtsConfigState tts_config,
                               ThemeState theme) {
  SCRIVLY_TRY_ASSIGN(History loaded_history, load_history());
  history.set(std::move(loaded_history));

  SCRIVLY_TRY_ASSIGN(BookSourceCache sources, load_book_source_cache());
  book_sources.set(std::move(sources));

  SCRIVLY_TRY_ASSIGN(TTSConfig config, load_tts_config());
  tts_config.set(std::move(config));

  SCRIVLY_TRY_ASSIGN(ThemeConfig loaded_theme, load_theme_config());
  theme.set(std::move(loaded_theme));
  return Unit{};
}

}  // namespace scrivly
