/*
 * Calls save_now on three state values in turn and passes each result to report, which stays
 * silent on success. A failed save does not keep the following ones from being tried.
 */
#include "app/shell/save_at_exit.h"

#include "cache/book_source_cache.h"
#include "cache/history.h"
#include "cache/tts_config.h"

namespace scrivly {

namespace {

void report(const char* file_name, const AppResult<Unit>& saved, std::ostream& errors) {
  if (!saved.ok()) errors << "Failed to save " << file_name << ": " << saved.error().display() << std::endl;
}

}  // namespace

void save_app_states_at_exit(HistoryState history, BookSourceCacheState book_sources, TtsConfigState tts_config,
                             std::ostream& errors) {
  // The optional is empty when no history was ever put into the state, and then no save is
  // attempted.
  history.write_silent([&](std::optional<History>& value) {
    if (value) report(kHistoryFileName, value->save_now(), errors);
  });
  book_sources.write_silent([&](std::optional<BookSourceCache>& value) {
    if (value) report(kBookSourceCacheFileName, value->save_now(), errors);
  });
  tts_config.write_silent([&](TTSConfig& value) { report(kTtsConfigFileName, value.save_now(), errors); });
}

}  // namespace scrivly
