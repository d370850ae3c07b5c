#include "app/shell/app.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ui/headless.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

namespace fs = std::filesystem;

bool screen_has(const ui::HeadlessTerminal& term, const std::string& text) {
  return term.text().find(text) != std::string::npos;
}

// Lets the start-up load (on another thread) finish and the tree show its outcome.
void finish_loading(ui::HeadlessTerminal& term) {
  ASSERT_TRUE(term.run_until([&] { return !screen_has(term, kLoadingCacheTip); })) << term.text();
}

void write_file(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

TEST(App, ShowsTheLoadingScreenUntilTheSavedStateIsLoaded) {
  testing::TempHome home;
  asio::io_context io;
  {
    ui::Tree tree([] { return ui::component<App>({}); }, io.get_executor());
    tree.set_terminal_size({80, 24});
    widgets::Buffer buffer(ui::Rect{0, 0, 80, 24});
    tree.update();
    tree.draw(buffer, buffer.area());
    EXPECT_NE(buffer.row_text(11).find("| 加载缓存中..."), std::string::npos);

    // The load runs on another thread: the tree keeps drawing the loading screen meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::string title_row;
    while (title_row.find("终端小说阅读器") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      io.run_for(std::chrono::milliseconds(10));
      tree.update();
      buffer.reset();
      tree.draw(buffer, buffer.area());
      title_row = buffer.row_text(11);
    }
    EXPECT_NE(title_row.find("终端小说阅读器 (Terminal reader for novel)"), std::string::npos);
    // The load itself writes nothing; it only made the data directory.
    ASSERT_TRUE(fs::is_directory(home.data()));
    EXPECT_TRUE(fs::is_empty(home.data()));
  }
  io.restart();
  io.poll();
}

TEST(App, TheSubcommandOpensItsFirstPage) {
  testing::TempHome home;
  ui::HeadlessTerminal term([] { return ui::component<App>({.command = commands::History{}}); }, 80, 24);
  finish_loading(term);
  EXPECT_TRUE(screen_has(term, "暂无历史记录"));
  term.press_char('b');
  EXPECT_TRUE(screen_has(term, "终端小说阅读器"));
  term.press_char('q');
  EXPECT_TRUE(term.exit_requested());
}

TEST(App, AStartUpFailureShowsOnlyTheErrorDialog) {
  testing::TempHome home;
  const std::string malformed = "{\"local_path\": null, \"histories\": [";
  write_file(home.data() / "history.json", malformed);
  {
    ui::HeadlessTerminal term([] { return ui::component<App>({}); }, 80, 24);
    finish_loading(term);
    EXPECT_TRUE(screen_has(term, "┌错误"));
    EXPECT_TRUE(screen_has(term, "按q退出"));
    EXPECT_FALSE(screen_has(term, "终端小说阅读器"));
    const std::string shown = term.text();
    for (char32_t key : {U'b', U'g', U'i', U'Q'}) term.press_char(key);
    term.press(term::KeyCode::Esc());
    EXPECT_EQ(term.text(), shown);
    EXPECT_FALSE(term.exit_requested());
    term.press_char('q');
    EXPECT_TRUE(term.exit_requested());
  }
  // Once the states are dropped: the book sources were never read and the read-aloud settings
  // still hold App's starting value, so neither is written; the history file stays as it was.
  EXPECT_FALSE(fs::exists(home.data() / "book_sources.json"));
  EXPECT_FALSE(fs::exists(home.data() / "tts_config.json"));
  std::ifstream in(home.data() / "history.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), malformed);
}

// The dialog's message is the display text alone, here the read-aloud settings reader's message
// with its position.
TEST(App, TheErrorDialogShowsTheDisplayTextWithoutAPrefix) {
  testing::TempHome home;
  write_file(home.data() / "tts_config.json", "{\"volume\": 1, \"volume\": 1}");
  ui::HeadlessTerminal term([] { return ui::component<App>({}); }, 120, 24);
  finish_loading(term);
  EXPECT_EQ(term.lines()[11], std::string(30, ' ') + "│" + std::string(7, ' ') +
                                  "duplicate field `volume` at line 1 column 22" + std::string(7, ' ') + "│");
}

TEST(App, ANoHomeDirectoryShowsTheReadersError) {
  testing::TempHome home;
  write_file(home.path() / "file", "");
  testing::ScopedEnv no_home("HOME", (home.path() / "file").string());
  ui::HeadlessTerminal term([] { return ui::component<App>({}); }, 80, 24);
  finish_loading(term);
  EXPECT_TRUE(screen_has(term, "┌错误"));
}

}  // namespace
}  // namespace scrivly
