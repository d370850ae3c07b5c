#pragma once
// The end of the run, when the terminal has been given back: the application-wide values that
// write themselves write their files here rather than when dropped, so that a failure is not
// lost: each one is written to `errors` as "Failed to save " + the file name + ": " + the error's
// text, one line each.

#include <ostream>

#include "app_base/states/app_states.h"

namespace scrivly {

void save_app_states_at_exit(HistoryState history, BookSourceCacheState book_sources, TtsConfigState tts_config,
                             std::ostream& errors);

}  // namespace scrivly
