/*
 * Mounts the app shell on a 60 x 20 headless terminal with a chosen subcommand and history, then
 * checks where the start-up dispatch leads and how the global keys act. Results are read through
 * the probe's router: path, route state and history entries. Tests that push a route or set a flag
 * directly call settle() before the next key, so that the shell has handled the change.
 */
#include "app/layout/app_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_base/navigation/book_detail_state.h"
#include "platform/ui/headless.h"
#include "app_base/navigation/paths.h"
#include "support/app_shell_harness.h"

namespace scrivly {
namespace {

using testing::ShellProbe;
using testing::TestShell;

History history_with(std::vector<HistoryEntry> entries) {
  History history;
  history.histories = std::move(entries);
  return history;
}

const History kEmpty;
// The first entry counts as the newest. The same two entries in either order therefore decide
// whether a quick start opens the local or the network novel.
const History kNewestLocal = history_with({{"/books/a.txt", LocalHistoryItem{}}, {"https://b.example/1", NetworkHistoryItem{}}});
const History kNewestNetwork = history_with({{"https://b.example/1", NetworkHistoryItem{}}, {"/books/a.txt", LocalHistoryItem{}}});

// Every page the layout opens, as a stub: the layout's keys and its start-up dispatch look at
// paths and route states only.
std::vector<ui::Route> pages() {
  return testing::stub_routes({paths::kSelectHistory, paths::kSelectFile, paths::kLocalNovel, paths::kBookSource,
                               paths::kSelectBooks, paths::kBookDetail, paths::kNetworkNovel, paths::kThemeSetting});
}

// Gives nullopt when the route state is not a string, whatever else it holds, so that a case can
// compare it with its expected optional in one step.
std::optional<std::string> text_state(const ui::RouterHandle& router) {
  auto text = router.state<std::string>();
  if (!text) return std::nullopt;
  return *text;
}

// One start of the app: what the shell is given and where it must end up. A null `history` stands
// for a start without one. `entries` is 1 when the shell stays on "/home" and 2 when a page has
// been pushed on top of it.
struct DispatchCase {
  const char* name;
  std::optional<Commands> command;
  const History* history;
  const char* path;
  std::optional<std::string> text;  // the route state when it is a text
  std::size_t entries;
};

TEST(AppLayout, OpensTheFirstPageOfTheSubcommand) {
  // A nullopt text does not mean that the page got no state. The quick start of a network novel
  // passes a BookDetailState and a plain local start carries the command itself; both have tests
  // of their own below.
  const std::vector<DispatchCase> cases{
      {"none", std::nullopt, &kEmpty, "/home", std::nullopt, 1},
      {"quick, empty history", commands::Quick{}, &kEmpty, "/home", std::nullopt, 1},
      {"quick, no history", commands::Quick{}, nullptr, "/home", std::nullopt, 1},
      {"quick, local novel", commands::Quick{}, &kNewestLocal, "/local-novel", "/books/a.txt", 2},
      {"quick, network novel", commands::Quick{}, &kNewestNetwork, "/book-detail", std::nullopt, 2},
      {"network", commands::Network{}, &kEmpty, "/book-source", std::nullopt, 2},
      {"local", commands::Local{}, &kEmpty, "/select-file", std::nullopt, 2},
      {"local with a folder", commands::Local{"/srv/novels"}, &kEmpty, "/select-file", "/srv/novels", 2},
      {"history", commands::History{}, &kEmpty, "/select-history", std::nullopt, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new probe and shell for each case, so no route is left over from the one before. The probe
    // comes first because the shell holds its address and must be gone before it.
    ShellProbe probe;
    ui::HeadlessTerminal term(
        [&] { return ui::component<TestShell>({.probe = &probe, .pages = pages(), .command = c.command, .history = c.history}); }, 60, 20);
    EXPECT_EQ(probe.router.current_path(), c.path);
    EXPECT_EQ(text_state(probe.router), c.text);
    EXPECT_EQ(probe.router.history().entries().size(), c.entries);
  }
}

TEST(AppLayout, QuickStartOfANetworkNovelCarriesItsKey) {
  ShellProbe probe;
  ui::HeadlessTerminal term(
      [&] { return ui::component<TestShell>({.probe = &probe, .pages = pages(), .command = commands::Quick{}, .history = &kNewestNetwork}); },
      60, 20);
  // The page gets a typed state rather than a text: the address that is the key of the newest
  // history entry, wrapped as coming from the history.
  auto state = probe.router.state<BookDetailState>();
  ASSERT_TRUE(state);
  EXPECT_EQ(*state, BookDetailState(book_detail::FromHistory{"https://b.example/1"}));
}

TEST(AppLayout, PlainPushesCarryTheSubcommandOn) {
  ShellProbe probe;
  ui::HeadlessTerminal term([&] { return ui::component<TestShell>({.probe = &probe, .pages = pages(), .command = commands::Local{}}); }, 60, 20);
  // The state is the whole optional command, so it is asked for as std::optional<Commands>; asking
  // for another type would not find it.
  auto carried = probe.router.state<std::optional<Commands>>();
  ASSERT_TRUE(carried);
  EXPECT_EQ(*carried, std::optional<Commands>(commands::Local{}));
}

TEST(AppLayout, ReturningToAnEntryThatCarriesTheSubcommandDispatchesAgain) {
  ShellProbe probe;
  ui::HeadlessTerminal term(
      [&] { return ui::component<TestShell>({.probe = &probe, .pages = pages(), .command = commands::Quick{}, .history = &kNewestLocal}); },
      60, 20);
  ASSERT_EQ(probe.router.current_path(), "/local-novel");
  term.press_char('b');
  // Back on "/home", the quick start opens the newest novel once more.
  EXPECT_EQ(probe.router.current_path(), "/local-novel");
  // Going back leads to index 0, and the new push from there replaces the old forward entry. That
  // leaves "/home" and "/local-novel" again, with index 1, and not a third entry.
  EXPECT_EQ(probe.router.history().entries().size(), 2u);
  EXPECT_EQ(probe.router.history().index(), 1u);
}

TEST(AppLayout, NetworkStartPushesTheBookSourcesAgainAfterAPageWithItsOwnState) {
  ShellProbe probe;
  ui::HeadlessTerminal term([&] { return ui::component<TestShell>({.probe = &probe, .pages = pages(), .command = commands::Network{}}); }, 60, 20);
  // The string takes the place of the command in this entry's route state, so going back brings an
  // entry with the command into view anew, which sets off the dispatch.
  probe.router.push_with_state(std::string(paths::kSelectBooks), std::string("a source"));
  term.settle();
  term.press_char('b');
  EXPECT_EQ(probe.router.current_path(), "/book-source");
  auto entries = probe.router.history().entries();
  // Before 'b' the entries are "/home", "/book-source" and "/select-books". Back at index 1, the
  // dispatch pushes "/book-source" once more, which replaces "/select-books" and keeps the count
  // at 3.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].path, "/book-source");
  EXPECT_EQ(entries[2].path, "/book-source");
}

// Builds the events that a plain press_char() call does not express: a key with modifiers, or a
// repeat or release.
term::Event key_event(char32_t c, term::KeyModifiers modifiers = {}, term::KeyEventKind kind = term::KeyEventKind::Press) {
  return term::Event(term::KeyEvent{term::KeyCode::Char(c), modifiers, kind});
}

TEST(AppLayout, GlobalKeysMoveThroughTheHistoryAndQuit) {
  ShellProbe probe;
  ui::HeadlessTerminal term([&] { return ui::component<TestShell>({.probe = &probe, .pages = pages()}); }, 60, 20);
  probe.router.push(paths::kThemeSetting);
  term.settle();
  // The history is now "/home", "/theme-setting", with the second current. 'b' steps back and 'g'
  // forward, in small letters or capitals.
  term.press_char('b');
  EXPECT_EQ(probe.router.current_path(), "/home");
  term.press_char('G');
  EXPECT_EQ(probe.router.current_path(), "/theme-setting");
  term.press_char('B');
  term.press_char('g');
  EXPECT_EQ(probe.router.current_path(), "/theme-setting");
  term.send(key_event('b', term::KeyModifiers::CONTROL));  // modifiers are not examined
  EXPECT_EQ(probe.router.current_path(), "/home");
  EXPECT_FALSE(term.exit_requested());
  term.press_char('Q');
  EXPECT_TRUE(term.exit_requested());
}

TEST(AppLayout, GlobalKeysIgnoreRepeatsReleasesAndOtherKeys) {
  ShellProbe probe;
  ui::HeadlessTerminal term([&] { return ui::component<TestShell>({.probe = &probe, .pages = pages()}); }, 60, 20);
  probe.router.push(paths::kThemeSetting);
  term.settle();
  // The pushed page gives 'b' somewhere to go: if a release or repeat counted, the path would be
  // "/home" at the end.
  term.send(key_event('b', {}, term::KeyEventKind::Release));
  term.send(key_event('b', {}, term::KeyEventKind::Repeat));
  term.send(key_event('q', {}, term::KeyEventKind::Release));
  term.press(term::KeyCode::Esc());
  term.press(term::KeyCode::Left());
  EXPECT_EQ(probe.router.current_path(), "/theme-setting");
  EXPECT_FALSE(term.exit_requested());
}

TEST(AppLayout, GlobalKeysAreIgnoredWhileATextInputIsTypedInto) {
  ShellProbe probe;
  ui::HeadlessTerminal term([&] { return ui::component<TestShell>({.probe = &probe, .pages = pages()}); }, 60, 20);
  probe.router.push(paths::kThemeSetting);
  term.settle();
  // The flag is set through the probe, so no real input field is needed; the key handling looks at
  // the flag alone.
  probe.editing.set(true);
  term.settle();
  for (char32_t c : {U'b', U'g', U'q', U'B', U'Q'}) term.press_char(c);
  EXPECT_EQ(probe.router.current_path(), "/theme-setting");
  EXPECT_FALSE(term.exit_requested());
  probe.editing.set(false);
  term.settle();
  // The same key works once the flag is cleared, which shows that the flag had held it back and
  // not the page.
  term.press_char('b');
  EXPECT_EQ(probe.router.current_path(), "/home");
}

TEST(AppLayout, CtrlCReachesNoComponent) {
  ShellProbe probe;
  ui::HeadlessTerminal term([&] { return ui::component<TestShell>({.probe = &probe, .pages = pages()}); }, 60, 20);
  probe.router.push(paths::kThemeSetting);
  term.settle();
  term.send(key_event('c', term::KeyModifiers::CONTROL));
  // The terminal records Ctrl+C itself. Other Ctrl keys do get through: Ctrl+B goes back in the
  // history, as tested above.
  EXPECT_TRUE(term.ctrl_c_received());
  EXPECT_EQ(probe.router.current_path(), "/theme-setting");
}

}  // namespace
}  // namespace scrivly
