/*
 * Runs the reading-history page inside the application shell on a 60 by 18 headless terminal, with
 * a temporary home holding the history file. A test calls open to lay out the file and the History
 * in use, sends keys, then compares three things: the drawn screen, the entries in the file and
 * the entries in the shared state. Because deletion has to reach both the file and the state, many
 * tests look at more than one of them. The time zone is fixed to UTC so that the expected rows do
 * not depend on the machine.
 */
#include "pages/select_history/select_history.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "app_base/navigation/book_detail_state.h"
#include "pages/select_history/history_row.h"
#include "platform/term/key_decoder.h"
#include "platform/ui/headless.h"
#include "app_base/navigation/paths.h"
#include "support/app_shell_harness.h"
#include "support/file_text.h"
#include "support/screen.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

namespace fs = std::filesystem;
using Code = term::KeyCode;
using testing::expect_rows;
using testing::expect_style;
using testing::ShellProbe;
using testing::TestShell;

// The third field is the UTC offset in seconds, zero here. The value 1741468065 used below is
// 2025-03-08 21:07:45 in UTC, which is the time the expected rows show.
LocalDateTime utc(std::int64_t seconds) { return LocalDateTime{seconds, 0, 0}; }

// One local entry keyed by its path and two network entries keyed by their URLs, in the order the
// page lists them. The progress values cover a plain percentage, one that needs rounding (100.0 /
// 3 is drawn as 33.33%) and zero.
History three_entries() {
  History h;
  h.histories.push_back({"/novels/一.txt", LocalHistoryItem{"第一章 开始", utc(1741468065), 12.5, "一.txt"}});
  h.histories.push_back({"https://books.test/2", NetworkHistoryItem{"第二章", utc(1741468065), 100.0 / 3, "网络书", "好书源"}});
  h.histories.push_back({"https://books.test/3", NetworkHistoryItem{"第三章", utc(1741468065), 0, "第三本", "别的源"}});
  return h;
}

const History kThree = three_entries();

class SelectHistoryTest : public ::testing::Test {
 protected:
  // tz_ is already initialised when the body runs, so tzset picks up the UTC setting before a page
  // formats a time.
  SelectHistoryTest() : tz_("TZ", "UTC0") { tzset(); }
  ~SelectHistoryTest() override {
    term_.reset();
    tzset();
  }

  // The page over the file written from `on_disk` (none: left as it is), with `in_memory` as
  // the History in use.
  void open(const History* on_disk, const History& in_memory) {
    // The file has to be in place before the route is pushed, since the page reads it when it
    // opens. A failed ASSERT here returns from open only, and the test itself goes on.
    if (on_disk) {
      ASSERT_TRUE(save_history(*on_disk));
    }
    // The shell receives a pointer to this member, so the History in use stays valid after the
    // caller's argument is gone.
    in_memory_ = in_memory.clone_for_display();
    term_.emplace([this] { return ui::component<TestShell>({.probe = &probe_,
        .pages = ui::routes(testing::page_route<SelectHistory>(paths::kSelectHistory), testing::stub_route(paths::kLocalNovel), testing::stub_route(paths::kBookDetail)), .history = &in_memory_}); }, 60, 18);
    probe_.router.push("/select-history");
    term_->settle();
  }
  // A failed load gives 999, a count no test expects, so an unreadable file cannot pass for an
  // empty one.
  std::size_t entries_in_file() const {
    AppResult<History> loaded = load_history();
    return loaded ? loaded->histories.size() : 999;
  }
  std::string screen() const { return term_->text(); }
  // The keys of the History in use, in list order. An unset History gives an empty list, the same
  // as one without entries.
  std::vector<std::string> history_keys() const {
    return probe_.history.read([](const std::optional<History>& h) {
      std::vector<std::string> keys;
      if (!h) return keys;
      for (const auto& entry : h->histories) keys.push_back(entry.first);
      return keys;
    });
  }
  void keys(const std::vector<Code>& codes) {
    for (const Code& code : codes) term_->press(code);
  }

  testing::TempHome home_;
  testing::ScopedEnv tz_;
  History in_memory_;
  ShellProbe probe_;
  // Declared last, so it is destroyed before the probe and the in-memory History that its root
  // closure points to.
  std::optional<ui::HeadlessTerminal> term_;
};

// The help rows of the list and of the delete dialog, in the help panel's order.
TEST(SelectHistoryHelp, TheListsAndTheDialogsRowsInOrder) {
  // The flag passed to history_page_shortcuts tells whether the delete dialog is open. The
  // comparison covers order as well as text.
  const KeyShortcutInfo list{{"选择下一个", "J / ▼"},
                             {"选择上一个", "K / ▲"},
                             {"取消选择", "H / ◄"},
                             {"确认选择", "L / ► / Enter"},
                             {"删除选中的历史记录", "D"}};
  const KeyShortcutInfo dialog{{"确认删除", "Y"}, {"取消删除", "N"}, {"切换确定/取消", "◄ / ►"}, {"确认选中", "Enter"}};
  EXPECT_EQ(history_page_shortcuts(false), list);
  EXPECT_EQ(history_page_shortcuts(true), dialog);
}

TEST_F(SelectHistoryTest, ListsTheEntriesInFiveLineBoxes) {
  open(&kThree, History{});
  expect_rows(*term_, 0, {"┌历史记录──────────────────────────────────────────────────┐",
                          "│┌────────────────────────────────────────────────────────┐│",
                          "││一.txt                                                  ││",
                          "││                      第一章 开始                       ││",
                          "││本地小说                      12.50% 2025-03-08 21:07:45││",
                          "│└────────────────────────────────────────────────────────┘│",
                          "│┌────────────────────────────────────────────────────────┐│",
                          "││网络书                                                  ││",
                          "││                         第二章                         ││",
                          "││书源：好书源                  33.33% 2025-03-08 21:07:45││",
                          "│└────────────────────────────────────────────────────────┘│"});
  // The counter starts at 1 although no row is highlighted yet.
  expect_rows(*term_, 17, {"└1/3 条────────────────────────────────────────────────────┘"});
  const ThemeConfig theme = default_theme();
  expect_style(*term_, {2, 4, 8, 1}, theme.basic.border_info.patch(theme.basic.text));
  expect_style(*term_, {1, 17, 6, 1}, widgets::Style{}.without_modifier(widgets::Modifier::DIM));
}

TEST_F(SelectHistoryTest, MovingHighlightsRowsAndCountsThem) {
  open(&kThree, History{});
  // With nothing highlighted, k selects the first row, so the counter stays at 1/3 while the
  // highlight appears.
  term_->press_char('k');
  expect_rows(*term_, 17, {"└1/3 条────────────────────────────────────────────────────┘"});
  expect_style(*term_, {1, 1, 58, 5}, default_theme().selected);
  keys({Code::Char('j'), Code::Down()});
  expect_rows(*term_, 17, {"└3/3 条────────────────────────────────────────────────────┘"});
  expect_rows(*term_, 12, {"││第三本                                                  ││"});
  term_->press_char('J');  // capitals are not list keys
  expect_rows(*term_, 17, {"└3/3 条────────────────────────────────────────────────────┘"});
}

TEST_F(SelectHistoryTest, DeletesTheHighlightedEntryAfterConfirming) {
  open(&kThree, History{});
  // The first j only sets the highlight on the first entry, and the second moves it to the network
  // book, which is the one deleted below.
  keys({Code::Char('j'), Code::Char('j'), Code::Char('d')});
  EXPECT_NE(screen().find("确认删除该历史记录吗？"), std::string::npos);
  term_->press(Code::Enter());  // "取消" has the focus at first
  EXPECT_EQ(screen().find("确认删除该历史记录吗？"), std::string::npos);
  EXPECT_EQ(entries_in_file(), 3u);
  keys({Code::Char('d'), Code::Right(), Code::Enter()});
  EXPECT_EQ(entries_in_file(), 2u);
  EXPECT_EQ(screen().find("网络书"), std::string::npos);
  // After the second of three entries is gone, the highlight is on the first. The next
  // confirmation therefore removes the local novel and leaves only the third entry.
  expect_rows(*term_, 17, {"└1/2 条────────────────────────────────────────────────────┘"});
  // The focus stays on "确认" for the rest of the visit.
  keys({Code::Char('d'), Code::Enter()});
  EXPECT_EQ(entries_in_file(), 1u);
  EXPECT_EQ(history_keys(), std::vector<std::string>{"https://books.test/3"});
}

TEST_F(SelectHistoryTest, TheDialogClosesWithoutDeleting) {
  const std::vector<std::vector<Code>> ways{{Code::Char('d'), Code::Char('D')},
                                           {Code::Char('d'), Code::Char('n')},
                                           {Code::Char('d'), Code::Esc()}};
  open(&kThree, History{});
  term_->press_char('j');
  // The highlight survives each refused dialog, so one j before the loop is enough for all three
  // ways.
  for (const auto& way : ways) {
    keys(way);
    EXPECT_EQ(screen().find("确认删除"), std::string::npos);
  }
  EXPECT_EQ(entries_in_file(), 3u);
  // Nothing highlighted: d opens nothing.
  probe_.router.back();
  // Leaving the page and coming forward to it again drops the highlight, which the next d depends
  // on.
  term_->settle();
  probe_.router.forward();
  term_->settle();
  term_->press_char('d');
  EXPECT_EQ(screen().find("确认删除"), std::string::npos);
}

// Keys read from the terminal at once (typed quickly, a paste, key repeat) are each handled by
// what is on screen when they arrive, just as when they come one at a time.
TEST_F(SelectHistoryTest, KeysReadTogetherActAsKeysSentOneAtATime) {
  // Terminals send Alt+y as the same two bytes as Esc followed by y, so this press is an event of
  // its own and not part of a decoded string.
  const term::Event esc(term::KeyEvent{Code::Esc(), {}, term::KeyEventKind::Press});
  struct Case {
    const char* name;
    const char* before;  // sent one at a time first
    std::vector<term::Event> burst;
    std::size_t entries_left;
    bool dialog_open;
  };
  // Each burst changes what its own later keys mean. In "dnjdy" from the first row, d opens the
  // dialog, n refuses, j moves to the second row, and d then y delete it, leaving 2 entries. In
  // "ddd" the dialog opens, closes and opens again, so it is still showing at the end.
  const Case cases[] = {
      {"n refuses, then y reaches the list", "jd", term::decode_keys("ny"), 3, false},
      {"Esc refuses, then y reaches the list", "jd", {esc, term::decode_keys("y")[0]}, 3, false},
      {"d opens the dialog that y confirms", "", term::decode_keys("jdy"), 2, false},
      {"d closes what d opened", "j", term::decode_keys("ddd"), 3, true},
      {"the list moves after a refused dialog", "j", term::decode_keys("dnjdy"), 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string screens[2];
    for (const bool together : {true, false}) {
      // The last run's history writes itself as it goes: before the file is laid out again.
      term_.reset();
      // Fresh handles, so that the checks after this run cannot read the state of the terminal
      // just destroyed.
      probe_ = ShellProbe{};
      open(&kThree, History{});
      for (const char* k = c.before; *k; ++k) term_->press_char(static_cast<unsigned char>(*k));
      if (together) {
        term_->send_burst(c.burst);
      } else {
        for (const term::Event& event : c.burst) term_->send(event);
      }
      EXPECT_EQ(entries_in_file(), c.entries_left) << (together ? "together" : "one at a time");
      EXPECT_EQ(history_keys().size(), c.entries_left);
      EXPECT_EQ(screen().find("确认删除该历史记录吗？") != std::string::npos, c.dialog_open);
      // The bool is the index: 1 holds the burst run and 0 the run with single keys. The two
      // screens must match exactly, beyond the counts checked above.
      screens[together] = screen();
    }
    EXPECT_EQ(screens[true], screens[false]);
  }
}

TEST_F(SelectHistoryTest, DeletingTheLastEntryLeavesTheEmptyMessage) {
  History one;
  one.histories.push_back(three_entries().histories.front());
  open(&one, History{});
  // The first y comes with no dialog open and must do nothing. Only the y after d deletes the
  // entry.
  keys({Code::Char('j'), Code::Char('y'), Code::Char('d'), Code::Char('y')});
  EXPECT_NE(screen().find("暂无历史记录"), std::string::npos);
  // The position does not drop to zero with the list, so an empty list reads 1/0.
  expect_rows(*term_, 17, {"└1/0 条────────────────────────────────────────────────────┘"});
  EXPECT_EQ(entries_in_file(), 0u);
  keys({Code::Char('d'), Code::Char('y')});  // a highlight is still set: the dialog opens, nothing changes
  EXPECT_EQ(entries_in_file(), 0u);
}

TEST_F(SelectHistoryTest, EnterOpensTheNovelOfTheEntry) {
  open(&kThree, History{});
  keys({Code::Char('j'), Code::Enter()});
  EXPECT_EQ(probe_.router.current_path(), "/local-novel");
  // A local entry passes its key, the file path, as a plain string. A network entry below passes a
  // BookDetailState holding its URL.
  ASSERT_TRUE(probe_.router.state<std::string>());
  EXPECT_EQ(*probe_.router.state<std::string>(), "/novels/一.txt");
  // Going back builds the list without a highlight, so two j presses are needed to reach the
  // second entry.
  term_->press_char('b');
  keys({Code::Char('j'), Code::Char('j'), Code::Enter()});
  EXPECT_EQ(probe_.router.current_path(), "/book-detail");
  auto detail = probe_.router.state<BookDetailState>();
  ASSERT_TRUE(detail);
  EXPECT_EQ(std::get<book_detail::FromHistory>(*detail).key, "https://books.test/2");
}

TEST_F(SelectHistoryTest, TheHelpPanelStopsTheListButNotD) {
  open(&kThree, History{});
  term_->press_char('j');
  term_->press_char('i');
  EXPECT_NE(screen().find("选择下一个"), std::string::npos);
  // With the help open, neither key reaches the list: Enter would otherwise have left for the
  // novel page.
  keys({Code::Char('j'), Code::Enter()});
  EXPECT_EQ(probe_.router.current_path(), "/select-history");
  term_->press_char('d');
  EXPECT_NE(screen().find("取消删除"), std::string::npos);  // the help now lists the dialog's keys
  term_->press_char('y');
  // The j sent under the help did not move the highlight either, but only the number of entries is
  // checked here.
  EXPECT_EQ(entries_in_file(), 2u);
}

TEST_F(SelectHistoryTest, AFolderChosenInThisRunIsKeptAndWritten) {
  History chosen = three_entries();
  // Only the History in use gets a folder, as three_entries sets none for the file. Opening the
  // page must keep it in the state and also write it to the file.
  chosen.local_path = fs::path("/srv/novels");
  open(&kThree, chosen);
  EXPECT_EQ(probe_.history.read([](const auto& h) { return h->local_path; }), std::optional<fs::path>("/srv/novels"));
  EXPECT_EQ(load_history()->local_path, std::optional<fs::path>("/srv/novels"));
}

TEST_F(SelectHistoryTest, AFailedReadKeepsTheHistoryInUseAndShowsTheError) {
  ASSERT_TRUE(save_history(History{}));
  // Replaces the good file with JSON that ends inside the array, so the load fails at the end of
  // input. Passing nullptr to open leaves this text in place.
  std::ofstream(home_.data() / "history.json") << "{\"local_path\": null, \"histories\": [";
  open(nullptr, three_entries());
  EXPECT_NE(screen().find("错误"), std::string::npos);
  EXPECT_NE(screen().find("Some(General(EOF while par"), std::string::npos) << screen();
  EXPECT_EQ(history_keys().size(), 3u);
  // Nothing was written over the file.
  EXPECT_EQ(testing::file_text(home_.data() / "history.json"), "{\"local_path\": null, \"histories\": [");
}

TEST_F(SelectHistoryTest, StoredControlCharactersAreNotSentToTheTerminal) {
  History h;
  // The title and chapter carry real terminal sequences, one that clears the screen and one that
  // sets the window title. Drawn raw, they would act on the user's terminal.
  h.histories.push_back({"/x", LocalHistoryItem{"\x1b[2J章\t一", utc(0), 0, "\x1b]0;title\x07书", }});
  open(&h, History{});
  const std::string text = screen();
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.find('\x07'), std::string::npos);
  // A tab is drawn as four spaces.
  EXPECT_NE(text.find("章    一"), std::string::npos);
}

TEST_F(SelectHistoryTest, ControlCharactersAreReplacedOnTheTerminalAndKeptInTheFile) {
  // The C1 form is a single code point, U+009B, which some terminals treat like ESC followed by a
  // bracket. A filter that looks for the ESC byte alone would let it through.
  const std::string title = "\x1b[31m红\xc2\x9b书";  // ESC and the C1 CSI
  History h;
  h.histories.push_back({"/other", LocalHistoryItem{"第一章", utc(0), 0, "别的书"}});
  h.histories.push_back({"/x", LocalHistoryItem{"第\x1b[2J二章", utc(0), 0, title}});
  open(&h, History{});
  // Each control character becomes one U+FFFD, while the printable rest of the sequence stays
  // visible as text.
  EXPECT_NE(screen().find("\xEF\xBF\xBD[31m红\xEF\xBF\xBD书"), std::string::npos) << screen();
  EXPECT_EQ(screen().find('\x1b'), std::string::npos);
  EXPECT_EQ(screen().find("\xc2\x9b"), std::string::npos);
  // Deleting the other entry writes the file again: the remaining one is as it came.
  keys({Code::Char('j'), Code::Char('d'), Code::Right(), Code::Enter()});
  ASSERT_EQ(entries_in_file(), 1u);
  const std::string file = testing::file_text(home_.data() / "history.json");
  // JSON stores ESC as an escape. Finding U+FFFD in the file would mean that the cleaned display
  // text had been saved over the stored title.
  EXPECT_NE(file.find("\\u001b[31m红"), std::string::npos) << file;
  EXPECT_EQ(file.find("\xEF\xBF\xBD"), std::string::npos) << file;
  AppResult<History> loaded = load_history();
  ASSERT_TRUE(loaded);
  const auto& item = std::get<LocalHistoryItem>(loaded->histories.front().second);
  EXPECT_EQ(item.title, title);
  EXPECT_EQ(item.current_chapter, "第\x1b[2J二章");
}

TEST(HistoryRow, ShowsTheTimeInTheLocalZone) {
  {
    // POSIX zone strings count westward, so CST-8 means eight hours ahead of UTC. The inner scope
    // restores TZ before the second tzset reads it again.
    testing::ScopedEnv tz("TZ", "CST-8");
    tzset();
    // Written at 16:07:45 with a UTC offset of -05:00, shown at +08:00.
    const HistoryItem item = LocalHistoryItem{"", LocalDateTime{1741468065, 0, -5 * 3600}, 100.0 / 3, "t"};
    EXPECT_EQ(history_progress_text(item), "33.33% 2025-03-09 05:07:45");
  }
  tzset();
}

}  // namespace
}  // namespace scrivly
