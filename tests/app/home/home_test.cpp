/*
 * Drives the home page inside a test shell on a headless 80 x 24 terminal and checks the drawn
 * rows, the highlight and the router. The fixture gives the shell an empty history and stub pages;
 * keys go in through the terminal, and the probe gives access to the router and the history. Where
 * no screen is needed, the page's key functions are called directly on detached state.
 */
#include "app/home/home.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/headless.h"
#include "app_base/navigation/paths.h"
#include "support/app_shell_harness.h"
#include "support/screen.h"

namespace scrivly {
namespace {

using testing::ShellProbe;
using testing::TestShell;

// First cell of the first entry. The labels are four double-width characters, so centring puts
// them at (80 - 8) / 2 = 36; the four entries fill rows 13 to 16.
constexpr std::uint16_t kMenuTop = 13;  // in an 80 x 24 screen
constexpr std::uint16_t kMenuColumn = 36;

class HomeTest : public ::testing::Test {
 protected:
  HomeTest()
      : term_([this] { return ui::component<TestShell>({.probe = &probe_, .pages = menu_pages(), .history = &empty_}); },
              80, 24) {}

  // The pages the menu opens, as stubs.
  static std::vector<ui::Route> menu_pages() {
    return testing::stub_routes({paths::kSelectFile, paths::kBookSource, paths::kSelectHistory, paths::kThemeSetting});
  }

  // The index of the highlighted menu entry, read from the colours on screen.
  int highlighted() const {
    const auto selected = *default_theme().selected.fg;
    // Stays -1 when no entry has the colour and becomes 99 when more than one has, so a double
    // highlight fails every check for a real index.
    int found = -1;
    for (int i = 0; i < 4; ++i)
      if (term_.buffer().at(kMenuColumn, kMenuTop + i).fg == selected) found = found < 0 ? i : 99;
    return found;
  }

  // The shell gets pointers to this and to probe_, so both are declared before term_: they are
  // built first and destroyed last.
  const History empty_;
  ShellProbe probe_;
  ui::HeadlessTerminal term_;
};

TEST_F(HomeTest, ShowsTheLogoTitleAndMenu) {
  auto lines = term_.lines();
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "                          ▟▀▜▖         ▝▘      ▜▌");
  EXPECT_EQ(lines[9], "                          ▝▀▀ ▝▀▀ ▀    ▀▀  ▀▘  ▀▀ ▗▄▟▘");
  EXPECT_EQ(lines[11], "                   终端小说阅读器 (Terminal reader for novel)");
  EXPECT_EQ(lines[13], "                                    本地小说");
  EXPECT_EQ(lines[14], "                                    网络小说");
  EXPECT_EQ(lines[15], "                                    历史记录");
  EXPECT_EQ(lines[16], "                                    主题设置");
  EXPECT_EQ(lines[17], "");
  // The rows compared above hold text only, so colours are read from single cells of the buffer.
  EXPECT_EQ(term_.buffer().at(27, 6).fg, *default_theme().logo.fg);
  EXPECT_EQ(highlighted(), 0);
}

TEST_F(HomeTest, TheTitleWrapsOnANarrowScreen) {
  // The title needs 42 cells. In 30 columns the first row ends after "(Terminal", 24 cells wide
  // and so indented by 3; "reader" with its space would make 31.
  term_.resize(30, 24);
  auto lines = term_.lines();
  EXPECT_EQ(lines[11], "   终端小说阅读器 (Terminal");
  EXPECT_EQ(lines[12], "      reader for novel)");
}

TEST_F(HomeTest, MovesTheSelectionAndStopsAtTheEnds) {
  // Two presses more than the three steps to the last entry: the selection must neither wrap round
  // nor leave the list.
  for (int i = 0; i < 5; ++i) term_.press_char('j');
  EXPECT_EQ(highlighted(), 3);
  term_.press(term::KeyCode::Up());
  EXPECT_EQ(highlighted(), 2);
  term_.press(term::KeyCode::Down());
  EXPECT_EQ(highlighted(), 3);
  for (int i = 0; i < 6; ++i) term_.press_char('k');
  EXPECT_EQ(highlighted(), 0);
  term_.press_char('J');  // capitals are not list keys
  EXPECT_EQ(highlighted(), 0);
}

// Keys that arrive together are handled before the next draw: five Downs and one Up still end on
// "历史记录".
TEST(HomeKeys, DownsBeforeADrawStopAtTheLastEntry) {
  // No terminal exists in this test, so nothing is drawn between presses and the handler itself
  // has to hold the index at 3.
  HomeKeyState state{ui::State<widgets::ListState>::detached(widgets::ListState{.selected = 0, .offset = 0}),
                     ui::State<bool>::detached(false)};
  ui::RouterHandle router;
  auto press = [&](term::KeyCode code) {
    handle_home_key(term::Event(term::KeyEvent{code, {}, term::KeyEventKind::Press}), state, router, std::nullopt);
  };
  for (int i = 0; i < 5; ++i) press(term::KeyCode::Down());
  EXPECT_EQ(state.menu.get().selected, std::optional<std::size_t>(3));
  press(term::KeyCode::Char('k'));
  EXPECT_EQ(state.menu.get().selected, std::optional<std::size_t>(2));
}

TEST_F(HomeTest, EnterOpensTheSelectedEntry) {
  const std::vector<const char*> paths{"/select-file", "/book-source", "/select-history", "/theme-setting"};
  for (std::size_t entry = 0; entry < paths.size(); ++entry) {
    SCOPED_TRACE(paths[entry]);
    ASSERT_EQ(probe_.router.current_path(), "/home");
    // Counts from entry 0, since coming back with 'b' starts the menu afresh. A kept selection
    // would show in the third round: from 1, two steps would end on 3 instead of 2.
    for (std::size_t i = 0; i < entry; ++i) term_.press_char('j');
    term_.press(term::KeyCode::Enter());
    EXPECT_EQ(probe_.router.current_path(), paths[entry]);
    // Plain pushes carry the home entry's route state on.
    EXPECT_TRUE(probe_.router.state<std::optional<Commands>>());
    term_.press_char('b');
  }
}

TEST_F(HomeTest, TheLocalNovelEntryStartsInTheRecordedFolder) {
  History recorded;
  recorded.local_path = std::filesystem::path("/srv/novels");
  probe_.history.set(std::move(recorded));
  // The history changed after the first draw, so the page has to take in the new folder before
  // Enter is pressed.
  term_.settle();
  term_.press(term::KeyCode::Enter());
  EXPECT_EQ(probe_.router.current_path(), "/select-file");
  // A recorded folder travels as a string in the route state, in place of the command that a plain
  // push carries.
  auto folder = probe_.router.state<std::string>();
  ASSERT_TRUE(folder);
  EXPECT_EQ(*folder, "/srv/novels");
}

TEST_F(HomeTest, TheHelpPanelTakesThePageKeysUntilClosed) {
  term_.press_char('i');
  EXPECT_NE(term_.text().find("当前页"), std::string::npos);
  EXPECT_NE(term_.text().find("选择下一个"), std::string::npos);
  // None of these three keys may reach the menu: Enter would change the path at once, and a moved
  // selection would show after the panel is closed.
  term_.press_char('j');
  term_.press(term::KeyCode::Down());
  term_.press(term::KeyCode::Enter());
  EXPECT_EQ(probe_.router.current_path(), "/home");
  term_.press_char('I');
  EXPECT_EQ(term_.text().find("当前页"), std::string::npos);
  EXPECT_EQ(highlighted(), 0);
  // The global keys act while the panel is open.
  term_.press_char('i');
  term_.press_char('q');
  EXPECT_TRUE(term_.exit_requested());
}

// The help panel lists the menu's own key table.
TEST_F(HomeTest, TheHelpPanelListsTheMenuKeys) {
  ui::RouterHandle router;
  HomeKeyState state{ui::State<widgets::ListState>::detached({}), ui::State<bool>::detached(false)};
  // The table is checked here by itself and below as drawn, so a panel filled from some other list
  // would fail.
  EXPECT_EQ(home_menu_keys(state, router, std::nullopt).shortcuts(),
            (KeyShortcutInfo{{"选择下一个", "J / ▼"}, {"选择上一个", "K / ▲"}, {"确认选择", "Enter"}}));
  term_.press_char('i');
  testing::expect_rows(term_, 6,
                       {"                ┌───────────────────当前页────────────────────┐▲",
                        "                │描述                   快捷键                │█",
                        "                │选择下一个             J / ▼                 │█",
                        "                │选择上一个             K / ▲                 │█",
                        "                │确认选择               Enter                 │█",
                        "                └─────────────────────────────────────────────┘█"});
}

}  // namespace
}  // namespace scrivly
