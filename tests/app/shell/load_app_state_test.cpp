/*
 * Runs load_app_state on files placed in a temporary home and checks how far the four states were
 * filled. A test first puts its files or folders in the data directory, then makes detached states
 * with known starting values, loads into them and looks at them through read(). The cases show an
 * order: a failure in the history leaves the book sources unread, while a failure in the
 * read-aloud settings comes after both are filled. An unreadable theme does not fail the load.
 */
#include "app/shell/load_app_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cache/book_source_cache.h"
#include "cache/history.h"
#include "cache/tts_config.h"
#include "support/temp_home.h"
#include "theme/theme_file.h"

namespace scrivly {
namespace {

namespace fs = std::filesystem;

// The starting values decide what a test can tell: an empty optional shows that a reader never
// filled its state, while the settings and the theme start at defaults, so only a differing value
// proves a read.
struct States {
  HistoryState history = HistoryState::detached(std::nullopt);
  BookSourceCacheState book_sources = BookSourceCacheState::detached(std::nullopt);
  TtsConfigState tts_config = TtsConfigState::detached(TTSConfig{});
  ThemeState theme = ThemeState::detached(default_theme());
};

// A failure is expected when `error` is set or `history_loaded` is false. The malformed history
// case has an empty `error`, so its failure is checked without its text.
struct LoadCase {
  const char* name;
  std::map<std::string, std::string> files;
  std::string error;  // a part of the error text; empty for success
  bool history_loaded;
  bool book_sources_loaded;
};

TEST(LoadAppState, FillsEachStateUntilAReaderFails) {
  const std::vector<LoadCase> cases{
      {"first start", {}, "", true, true},
      {"malformed history", {{"history.json", "{"}}, "", false, false},
      {"book sources with trailing characters", {{"book_sources.json", "{\"book_sources\": []} x"}}, "trailing characters",
       true, false},
      {"unknown voice", {{"tts_config.json", R"({"volume": 1.0, "speed": 1.0, "voice": "Nobody", "auto_play": false})"}},
       "unknown variant", true, true},
      {"unreadable theme", {{"theme.json", "{\"colors\": {}}"}}, "", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempHome home;
    fs::create_directories(home.data());
    // An ofstream does not make missing folders, hence the create_directories call before it.
    for (const auto& [name, text] : c.files) std::ofstream(home.data() / name) << text;
    States states;
    auto result = load_app_state(states.history, states.book_sources, states.tts_config, states.theme);
    const bool expect_failure = !c.error.empty() || !c.history_loaded;
    ASSERT_EQ(result.ok(), !expect_failure);
    if (!c.error.empty()) {
      EXPECT_NE(result.error().display().find(c.error), std::string::npos) << result.error().display();
    }
    EXPECT_EQ(states.history.read([](const auto& h) { return h.has_value(); }), c.history_loaded);
    EXPECT_EQ(states.book_sources.read([](const auto& b) { return b.has_value(); }), c.book_sources_loaded);
    // This holds in every case: after a failure the starting theme is untouched, and the
    // unreadable theme file must not replace it.
    EXPECT_TRUE(states.theme.read([](const ThemeConfig& t) { return t == default_theme(); }));
  }
}

// A folder in a file's place opens but cannot be read: the system error stops start-up, with the
// kind of that file's reader; for "theme.json" the default theme stays and start-up goes on.
TEST(LoadAppState, AFolderInAFilesPlaceIsTheSystemError) {
  // An empty `kind` means that the load must succeed in spite of the folder.
  struct FolderCase {
    const char* file;
    std::optional<AppError::Kind> kind;
  };
  const std::vector<FolderCase> cases{
      {"history.json", AppError::Kind::General},
      {"book_sources.json", AppError::Kind::Json},
      {"tts_config.json", AppError::Kind::Json},
      {"theme.json", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    testing::TempHome home;
    // This makes the data directory too, as the parent of the folder that takes the file's name.
    fs::create_directories(home.data() / c.file);
    States states;
    auto result = load_app_state(states.history, states.book_sources, states.tts_config, states.theme);
    ASSERT_EQ(result.ok(), !c.kind.has_value());
    if (c.kind) {
      EXPECT_EQ(result.error().kind(), *c.kind);
      EXPECT_EQ(result.error().display(), "Is a directory (os error 21)");
    } else {
      EXPECT_TRUE(states.theme.read([](const ThemeConfig& t) { return t == default_theme(); }));
    }
  }
}

// Every state file may hold its record as an array of the values in key order.
TEST(LoadAppState, RecordsGivenAsArraysAreRead) {
  testing::TempHome home;
  fs::create_directories(home.data());
  std::ofstream(home.data() / "history.json") << R"(["/books", []])";
  std::ofstream(home.data() / "book_sources.json") << "[[]]";
  // By position: volume 0.5, speed 2, voice and auto_play.
  std::ofstream(home.data() / "tts_config.json") << R"([0.5, 2, "Zm009", true])";
  States states;
  auto result = load_app_state(states.history, states.book_sources, states.tts_config, states.theme);
  ASSERT_TRUE(result.ok()) << result.error().display();
  EXPECT_TRUE(states.history.read([](const std::optional<History>& h) {
    return h && h->local_path == fs::path("/books") && h->histories.empty();
  }));
  EXPECT_TRUE(states.book_sources.read([](const auto& b) { return b && b->book_sources.empty(); }));
  EXPECT_TRUE(states.tts_config.read([](const TTSConfig& c) {
    // Both 0.5 and 2 are exact in binary, so comparing the floats with == is sound.
    return c.volume == 0.5f && c.speed == 2.0f && c.voice == TTSVoice::Zm009 && c.auto_play;
  }));
}

TEST(LoadAppState, ReadsASavedTheme) {
  testing::TempHome home;
  // A colour set that must differ from the starting default, or the final comparison would prove
  // nothing about reading.
  ThemeConfig red = from_colors(ThemeColors{.primaryColor = Color::Red});
  ASSERT_TRUE(save_theme_config(red).ok());
  States states;
  ASSERT_TRUE(load_app_state(states.history, states.book_sources, states.tts_config, states.theme).ok());
  EXPECT_TRUE(states.theme.read([&](const ThemeConfig& t) { return t == red; }));
}

}  // namespace
}  // namespace scrivly
