#include "app/shell/save_at_exit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cache/book_source_cache.h"
#include "cache/history.h"
#include "cache/tts_config.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

namespace fs = std::filesystem;

// The saves at the end of the run say what failed, and the values write nothing more when they
// go afterwards.
TEST(SaveAtExit, EachFailedSaveIsReportedAndNothingIsWrittenLater) {
  testing::TempHome home;
  HistoryState history = HistoryState::detached(std::optional<History>(load_history().value()));
  BookSourceCacheState book_sources =
      BookSourceCacheState::detached(std::optional<BookSourceCache>(load_book_source_cache().value()));
  TtsConfigState tts_config = TtsConfigState::detached(load_tts_config().value());
  // Folders in the files' places: those saves fail.
  fs::create_directories(home.data() / "history.json");
  fs::create_directories(home.data() / "book_sources.json");

  std::ostringstream errors;
  save_app_states_at_exit(history, book_sources, tts_config, errors);
  EXPECT_EQ(errors.str(),
            "Failed to save history.json: Is a directory (os error 21)\n"
            "Failed to save book_sources.json: Is a directory (os error 21)\n");
  EXPECT_TRUE(fs::is_regular_file(home.data() / "tts_config.json"));

  fs::remove(home.data() / "history.json");
  fs::remove(home.data() / "book_sources.json");
  fs::remove(home.data() / "tts_config.json");
  history = HistoryState{};
  book_sources = BookSourceCacheState{};
  tts_config = TtsConfigState{};
  EXPECT_TRUE(fs::is_empty(home.data())) << "the values were saved once, at the end, not again when dropped";
}

}  // namespace
}  // namespace scrivly
