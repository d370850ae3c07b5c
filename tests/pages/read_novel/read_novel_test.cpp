#include "pages/read_novel/local_read_novel.h"
#include "pages/read_novel/read_novel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "app_base/navigation/navigation.h"
#include "cache/local_novel_cache.h"
#include "platform/ui/headless.h"
#include "app_base/navigation/paths.h"
#include "support/app_shell_harness.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

namespace fs = std::filesystem;
using Kind = term::KeyCode::Kind;
using testing::ShellProbe;
using testing::TestShell;

// Three chapters: a long one (31 lines), a short one (2 lines) and a last one (11 lines).
std::string three_chapters() {
  std::string text = "第1章 长\n";
  for (int i = 0; i < 30; ++i) text += "长的正文" + std::to_string(i) + "\n";
  text += "第2章 短\n短的正文\n第3章 末\n";
  for (int i = 0; i < 10; ++i) text += "末的正文" + std::to_string(i) + "\n";
  return text;
}

// The reading page of a novel file at 60×12: the text has 12 − 3 = 9 rows in reading mode.
class ReadNovelTest : public ::testing::Test {
 protected:
  ReadNovelTest() : novel_(home_.path() / "书.txt") { std::ofstream(novel_, std::ios::binary) << three_chapters(); }

  // The page, once `shown` is on the screen: by default the first chapter's title over its text,
  // which the page shows once the novel is built.
  void open(const std::string& shown = "─第1章 长─") {
    History history;
    term_.emplace([this, history = std::move(history)] { return ui::component<TestShell>({.probe = &probe_,
        .pages = ui::routes(testing::page_route<ReadLocalNovel>(paths::kLocalNovel)), .history = &history}); },
                  60, 12);
    navigate_with_path(probe_.router, "/local-novel", novel_.string());
    ASSERT_TRUE(term_->run_until([this, shown] { return screen().find(shown) != std::string::npos; })) << screen();
  }
  void press(Kind kind, int times = 1) {
    for (int i = 0; i < times; ++i) term_->press(term::KeyCode::Named(kind));
    term_->settle();
  }
  void press(char32_t c, int times = 1) {
    for (int i = 0; i < times; ++i) term_->press_char(c);
    term_->settle();
  }
  // Waits for `text` on the screen (a chapter's text loads on a task).
  bool shows(const std::string& text) {
    return term_->run_until([this, text] { return screen().find(text) != std::string::npos; },
                            std::chrono::seconds(2));
  }
  std::string screen() const { return term_->text(); }
  double saved_fraction() {
    term_.reset();  // leaving the page saves
    AppResult<LocalNovelCache> cache = load_local_novel_cache(novel_);
    EXPECT_TRUE(cache);
    return cache ? cache->line_percent : -1;
  }

  testing::TempHome home_;
  fs::path novel_;
  ShellProbe probe_;
  std::optional<ui::HeadlessTerminal> term_;
};

TEST_F(ReadNovelTest, OpensInChapterModeWithTheListBesideTheText) {
  open();
  EXPECT_NE(screen().find("目录"), std::string::npos);
  EXPECT_NE(screen().find("1/3"), std::string::npos);
  EXPECT_NE(screen().find("长的正文0"), std::string::npos);
  press(Kind::Tab);
  EXPECT_EQ(screen().find("目录"), std::string::npos);
  EXPECT_NE(screen().find("0/22 行"), std::string::npos);
  EXPECT_NE(screen().find("0.00%"), std::string::npos);
  EXPECT_NE(screen().find("按 p 播放/暂停"), std::string::npos);
}

TEST_F(ReadNovelTest, TheHelpFollowsTheModeAndTIsIgnoredWhileItIsShown) {
  open();
  press('I');
  EXPECT_NE(screen().find("切换阅读模式"), std::string::npos);
  press('t');  // ignored while the help is shown
  press(Kind::Tab);  // still switches, the help stays
  EXPECT_NE(screen().find("打开TTS设置模式"), std::string::npos) << screen();
  press('i');
  press('T');
  press('i');
  EXPECT_NE(screen().find("关闭TTS设置模式"), std::string::npos) << screen();
  press('i');
  press(Kind::Tab);
  press('t');  // flipped in chapter mode, seen in reading mode
  press(Kind::Tab);
  press('i');
  EXPECT_NE(screen().find("打开TTS设置模式"), std::string::npos) << screen();
}

// The help rows of each mode, in the help panel's order.
TEST(ReadNovelHelp, EachModeListsItsRowsInOrder) {
  struct Case {
    const char* mode;
    KeyShortcutInfo shown;
    KeyShortcutInfo expected;
  };
  const Case cases[] = {
      {"chapters", chapter_mode_shortcuts(),
       {{"切换阅读模式", "Tab"}, {"选择上一章", "↑ / K"}, {"选择下一章", "↓ / J"}, {"确认选择章节", "Enter"},
        {"搜索章节", "S"}}},
      {"reading", reading_mode_shortcuts(false),
       {{"切换章节选择模式", "Tab"}, {"打开TTS设置模式", "T"}, {"播放/暂停", "P"}, {"增大音量", "+"},
        {"减小音量", "-"}, {"向上滚动", "↑ / K"}, {"向下滚动", "↓ / J"}, {"上一章", "← / H"},
        {"下一章", "→ / L"}, {"上一页", "PageUp"}, {"下一页", "PageDown"}, {"跳到开头", "Home"},
        {"跳到结尾", "End"}}},
      {"read-aloud settings", reading_mode_shortcuts(true),
       {{"切换章节选择模式", "Tab"}, {"关闭TTS设置模式", "T"}, {"上一项", "↑ / K"}, {"下一项", "↓ / J"},
        {"确认/开始下载", "Enter"}, {"取消下载", "Esc"}, {"减小速度/音量", "← / H"}, {"增大速度/音量", "→ / L"},
        {"切换自动播放", "← / →"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected) << c.mode;
}

TEST_F(ReadNovelTest, ScrollingReachesTheLastLineAndMovesOnAtTheEnd) {
  open();
  press(Kind::Tab);
  struct Step {
    Kind key;
    std::string bar;
  };
  const Step steps[] = {{Kind::PageDown, "5/22 行"}, {Kind::Down, "6/22 行"}, {Kind::PageUp, "1/22 行"},
                        {Kind::PageUp, "0/22 行"},   {Kind::End, "22/22 行"}, {Kind::PageDown, "22/22 行"},
                        {Kind::Home, "0/22 行"}};
  for (const Step& step : steps) {
    press(step.key);
    EXPECT_NE(screen().find(step.bar), std::string::npos) << step.bar << "\n" << screen();
  }
  press(Kind::End);
  // The chapter's last line is on screen at the end of the range.
  EXPECT_NE(screen().find("长的正文29"), std::string::npos) << screen();
  press(Kind::Up);
  EXPECT_NE(screen().find("21/22 行"), std::string::npos);
  press(Kind::Down, 2);  // to the end, then past it
  ASSERT_TRUE(shows("短的正文")) << screen();
  EXPECT_NE(screen().find("0/0 行"), std::string::npos);
  EXPECT_NE(screen().find("33.33%"), std::string::npos);
}

TEST_F(ReadNovelTest, ChapterEndsAndAShortChapterKeepTheirPlace) {
  open();
  press(Kind::Tab);
  press(Kind::Up);  // scrolling up on the first line never leaves the chapter
  press(Kind::Left);
  EXPECT_NE(screen().find("第1章 长"), std::string::npos);
  press(Kind::Right);
  ASSERT_TRUE(shows("短的正文"));
  // All of the short chapter fits: Page Down stays at 0, Up stays in the chapter.
  press(Kind::PageDown);
  EXPECT_NE(screen().find("0/0 行"), std::string::npos);
  press(Kind::Up);
  EXPECT_NE(screen().find("短的正文"), std::string::npos);
  press('l');
  ASSERT_TRUE(shows("末的正文0"));
  press('l');
  press(Kind::Down, 3);
  EXPECT_NE(screen().find("第3章 末"), std::string::npos);
  EXPECT_EQ(screen().find("错误"), std::string::npos);
  press(Kind::Left);
  ASSERT_TRUE(shows("短的正文"));
  press(Kind::PageDown);
  EXPECT_EQ(saved_fraction(), 0.0);
}

TEST_F(ReadNovelTest, ChapterListSearchesByTitleAndByIndex) {
  open();
  struct Case {
    std::string search;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  };
  const Case cases[] = {
      {"短", {"第2章 短", "1/1"}, {"第1章 长", "第3章 末"}},
      {"$2", {"第3章 末"}, {"第2章 短"}},
      {"$+0", {"第1章 长"}, {"第3章 末"}},
      {"$3", {"无匹配章节", "1/0"}, {"第3章 末"}},
      {"$x", {"无匹配章节"}, {"第2章 短"}},
  };
  for (const Case& c : cases) {
    press('s');
    term_->type(c.search);
    press(Kind::Enter);
    for (const std::string& text : c.shown) EXPECT_NE(screen().find(text), std::string::npos) << c.search << ": " << text;
    // The text pane beside the list shows the first chapter's title: look at the list's rows.
    for (const std::string& text : c.hidden) {
      for (const std::string& row : term_->lines()) {
        EXPECT_FALSE(row.starts_with("│" + text)) << c.search << ": " << text;
      }
    }
    press('s');
    press(Kind::Esc);
  }
  EXPECT_NE(screen().find("1/3"), std::string::npos);
}

TEST_F(ReadNovelTest, TheSearchCheckAndAChosenFilteredRow) {
  open();
  press('s');
  term_->type("$1a");
  EXPECT_NE(screen().find("请输入正确的数字"), std::string::npos);
  for (int i = 0; i < 3; ++i) press(Kind::Backspace);
  term_->type("末");
  press(Kind::Enter);
  // The one row is the third chapter: Enter on it passes its own index, 2.
  press('j');
  press(Kind::Enter);
  ASSERT_TRUE(shows("末的正文0")) << screen();
  EXPECT_NE(screen().find("66.67%"), std::string::npos);
}

TEST_F(ReadNovelTest, ReopeningResumesAtTheSavedChapterAndFraction) {
  open();
  press(Kind::Tab);
  press(Kind::PageDown, 2);
  EXPECT_NE(screen().find("10/22 行"), std::string::npos);
  const double fraction = saved_fraction();
  EXPECT_DOUBLE_EQ(fraction, 10.0 / 22.0);
  AppResult<History> history = load_history();
  ASSERT_TRUE(history);
  ASSERT_FALSE(history->histories.empty());
  EXPECT_EQ(history->histories[0].first, fs::canonical(novel_).string());
  open();
  press(Kind::Tab);
  EXPECT_NE(screen().find("10/22 行"), std::string::npos) << screen();
}

TEST_F(ReadNovelTest, AFailedSaveOnLeavingIsWrittenOnStandardError) {
  open();
  // A folder where the history file goes: it cannot be replaced.
  fs::remove_all(home_.path() / ".novel" / "history.json");
  fs::create_directories(home_.path() / ".novel" / "history.json");
  ::testing::internal::CaptureStderr();
  term_.reset();
  const std::string errors = ::testing::internal::GetCapturedStderr();
  ASSERT_FALSE(errors.empty()) << "the failure is not silent";
  EXPECT_EQ(errors.rfind("Failed to save the reading position: ", 0), 0u) << errors;
  EXPECT_EQ(errors.back(), '\n');
}

// A cache whose ranges the file does not hold (the file changed) is found again: the page opens at
// the cached chapter, which still exists, with no error.
TEST_F(ReadNovelTest, ABadCachedRangeIsScannedAgainAndOpens) {
  LocalNovelCache cache{.chapters = {{"第1章 长", 0}, {"第2章 短", 1u << 30}},
                        .encoding = TextEncoding::Utf8,
                        .current_chapter = 1,
                        .line_percent = 0,
                        .path = fs::canonical(novel_)};
  ASSERT_TRUE(save_local_novel_cache(cache));
  open("─第2章 短─");
  EXPECT_NE(screen().find("2/3"), std::string::npos);
  EXPECT_EQ(screen().find("错误"), std::string::npos);
  EXPECT_EQ(load_local_novel_cache(novel_)->chapters.size(), 3u);
}

// Whether the first `row_count` rows end in a scrollbar: its two arrows at the right edge.
bool scrollbar_at(const std::vector<std::string>& rows, std::size_t row_count) {
  bool begin = false;
  bool end = false;
  for (std::size_t y = 0; y < std::min(rows.size(), row_count); ++y) {
    begin = begin || rows[y].ends_with("▲");
    end = end || rows[y].ends_with("▼");
  }
  return begin && end;
}

// The text pane draws its scrollbar over its right border once the chapter has more lines than
// the pane has rows: the long first chapter has, the short second one has not.
TEST_F(ReadNovelTest, TheTextPaneDrawsAScrollbarForALongChapterOnly) {
  open();
  press(Kind::Tab);
  EXPECT_TRUE(scrollbar_at(term_->lines(), 12)) << screen();
  press('l');
  ASSERT_TRUE(shows("短的正文")) << screen();
  EXPECT_FALSE(scrollbar_at(term_->lines(), 12)) << screen();
}

// A search that leaves fewer rows than the highlighted one moves the highlight onto the last
// row, and the counter says so at once, without a key.
TEST_F(ReadNovelTest, TheCounterFollowsAHighlightMovedBackByASearch) {
  open();
  press('j', 2);
  EXPECT_NE(screen().find("3/3"), std::string::npos) << screen();
  press('s');
  term_->type("短");
  press(Kind::Enter);
  EXPECT_NE(screen().find("1/1"), std::string::npos) << screen();
  EXPECT_EQ(screen().find("3/1"), std::string::npos) << screen();
  press(Kind::Enter);  // the highlight stands on the one row
  ASSERT_TRUE(shows("短的正文")) << screen();
}

// One chapter of several megabytes (no heading): its first page shows and keys work while the
// rest is laid out in the background; the last line is reached once the layout is complete.
TEST(ReadNovelLargeChapter, FirstPageAndKeysWhileTheRestIsLaidOut) {
  testing::TempHome home;
  const fs::path file = home.path() / "大.txt";
  {
    std::ofstream out(file, std::ios::binary);
    out << "开头的一行\n";
    const std::string row = "很长很长的一章里的一段文字，一遍又一遍地写下去。\n";
    for (int i = 0; i < 200000; ++i) out << row;
    out << "最后的一行\n";
  }
  ShellProbe probe;
  History history;
  ui::HeadlessTerminal term([&] {
    return ui::component<TestShell>({.probe = &probe,
                                     .pages = ui::routes(testing::page_route<ReadLocalNovel>(paths::kLocalNovel)),
                                     .history = &history});
  }, 60, 12);
  navigate_with_path(probe.router, "/local-novel", file.string());
  const auto shows = [&](const std::string& text) {
    return term.run_until([&] { return term.text().find(text) != std::string::npos; }, std::chrono::seconds(20));
  };
  ASSERT_TRUE(shows("开头的一行")) << term.text();
  term.press(term::KeyCode::Named(Kind::Tab));
  term.press_char(U'j');
  term.settle();
  EXPECT_NE(term.text().find("1/"), std::string::npos) << term.text();
  term.press(term::KeyCode::Named(Kind::End));
  ASSERT_TRUE(shows("最后的一行")) << term.text();
}

}  // namespace
}  // namespace scrivly
