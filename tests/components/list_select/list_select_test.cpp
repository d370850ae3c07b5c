/*
 * Checks ListSelect on a headless terminal: its frame and rows, the keys that move and choose, and
 * what it shows while loading or empty. The host creates a list state on each draw and copies its
 * handle into the Page, so a test can read the selection from outside; whether the component uses
 * that state or its own depends on a flag. Flags and items in the Page are plain values, so a
 * change needs a redraw, or a new terminal, before keys are sent.
 */
#include "components/list_select/list_select.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/list_select/text_rows.h"
#include "platform/ui/headless.h"
#include "support/screen.h"

namespace scrivly {
namespace {

using Kind = term::KeyCode::Kind;
using testing::expect_rows;
using testing::expect_screen;
using testing::expect_style;

struct Page {
  std::vector<std::string> items{"alpha", "beta", "gamma"};
  bool is_editing = true;
  bool loading = false;
  // When false, the host passes an empty handle and the list keeps a state of its own, which
  // `state` below does not show.
  bool shared_state = false;
  std::optional<std::size_t> initial_selected;
  std::vector<std::string> chosen;
  // Filled in by the host while drawing, so it follows whichever terminal drew last.
  ui::State<ListViewState> state;
};

struct HostProps {
  Page* page = nullptr;
};

ui::Element Host(ui::Hooks& hooks, HostProps props) {
  Page& page = *props.page;
  // Created even when the list does not use it, so the host makes the same hook call on each draw.
  ui::State<ListViewState> state = hooks.use_state(ListViewState{});
  page.state = state;
  return ui::component<ListSelect<std::string>>(
      {.items = page.items,
       .render_item = testing::text_rows(page.items),
       .on_select = [&page](std::string item) { page.chosen.push_back(std::move(item)); },
       .state = page.shared_state ? state : ui::State<ListViewState>{},
       .initial_selected = page.initial_selected,
       .is_editing = page.is_editing,
       .top_title = widgets::Line("列表"),
       .bottom_title = widgets::Line("底部").aligned(widgets::Alignment::Right),
       .empty_message = "没有内容",
       .loading = page.loading,
       .loading_tip = "加载中..."});
}

class ListSelectTest : public ::testing::Test {
 protected:
  // The first draw needs page_, so page_ has to be declared before term_.
  ListSelectTest() : term_([this] { return ui::component<Host>({.page = &page_}); }, 24, 7) {}
  Page page_;
  ui::HeadlessTerminal term_;
};

TEST_F(ListSelectTest, DrawsTheRowsInTheTitledFrame) {
  expect_screen(term_, {"┌列表──────────────────┐",
                        "│alpha                 │",
                        "│beta                  │",
                        "│gamma                 │",
                        "│                      │",
                        "│                      │",
                        "└──────────────────底部┘"});
  expect_style(term_, {0, 1, 1, 1}, default_theme().basic.border);
}

TEST_F(ListSelectTest, KeysMoveAndChoose) {
  struct Press {
    term::KeyCode key;
    // The selection expected after the key; `chosen` is the whole list of choices so far, not just
    // the one this key made.
    std::optional<std::size_t> selected;
    std::vector<std::string> chosen;
  };
  const std::vector<Press> presses{
      {term::KeyCode::Enter(), std::nullopt, {}},          // nothing highlighted: Enter does nothing
      {term::KeyCode::Up(), 0, {}},                        // from nothing to the first row
      {term::KeyCode::Char('k'), 0, {}},                   // stops at the top
      {term::KeyCode::Char('j'), 1, {}},
      {term::KeyCode::Down(), 2, {}},
      {term::KeyCode::Char('j'), 2, {}},                   // stops at the bottom
      {term::KeyCode::Char('K'), 2, {}},                   // capitals do nothing
      {term::KeyCode::Char('J'), 2, {}},
      {term::KeyCode::Enter(), 2, {"gamma"}},
      {term::KeyCode::Char('k'), 1, {"gamma"}},
      {term::KeyCode::Enter(), 1, {"gamma", "beta"}},
  };
  // Takes effect with the draw below; without it the keys would move the list's private state and
  // the checks would see no selection.
  page_.shared_state = true;
  term_.draw();
  for (std::size_t n = 0; n < presses.size(); ++n) {
    SCOPED_TRACE("press " + std::to_string(n));
    term_.press(presses[n].key, term::KeyModifiers::CONTROL);  // modifiers are not looked at
    EXPECT_EQ(page_.state.get().selected, presses[n].selected);
    EXPECT_EQ(page_.chosen, presses[n].chosen);
  }
  // Only the highlighted row gets the "> " mark; the others are not indented to line up with it.
  expect_rows(term_, 1, {"│alpha                 │", "│> beta                │", "│gamma                 │"});
}

TEST_F(ListSelectTest, OnlyPressesActAndOnlyWhileEditing) {
  page_.shared_state = true;
  term_.draw();
  // Neither a held key's repeats nor its release may move the selection; only the first press
  // counts.
  term_.send(term::KeyEvent{term::KeyCode::Char('j'), {}, term::KeyEventKind::Repeat});
  term_.send(term::KeyEvent{term::KeyCode::Char('j'), {}, term::KeyEventKind::Release});
  EXPECT_EQ(page_.state.get().selected, std::nullopt);
  page_.is_editing = false;
  term_.draw();
  term_.press_char('j');
  term_.press(term::KeyCode::Enter());
  EXPECT_EQ(page_.state.get().selected, std::nullopt);
  // Gives Enter a row to choose. Without a selection it would do nothing anyway, and the check
  // below would prove nothing about is_editing.
  page_.state.set(ListViewState{.selected = 0});
  term_.press(term::KeyCode::Enter());
  EXPECT_TRUE(page_.chosen.empty());
}

TEST_F(ListSelectTest, ItsOwnStateStartsAtTheInitialSelection) {
  // Set before a new terminal is built, because the fixture's list has already started without a
  // selection. Indexes count from 0, so 1 is "beta".
  page_.initial_selected = 1;
  ui::HeadlessTerminal term([this] { return ui::component<Host>({.page = &page_}); }, 24, 7);
  expect_rows(term, 1, {"│alpha                 │", "│> beta                │"});
  term.press(term::KeyCode::Enter());
  EXPECT_EQ(page_.chosen, std::vector<std::string>{"beta"});
  // The page's state was not used.
  EXPECT_EQ(page_.state.get().selected, std::nullopt);
}

TEST_F(ListSelectTest, LoadingShowsOnlyTheSpinnerEvenWithItems) {
  page_.loading = true;
  term_.draw();
  // The spinner's box is 11 of the 22 inner columns, with 5 blanks before it and 6 after. Its
  // inside is 9 wide: the spinner and a blank take 2, the three Chinese characters 6, so only one
  // of the tip's three dots fits.
  expect_screen(term_, {"┌列表──────────────────┐",
                        "│     ┌─────────┐      │",
                        "│     │         │      │",
                        "│     │| 加载中.│      │",
                        "│     │         │      │",
                        "│     └─────────┘      │",
                        "└──────────────────底部┘"});
  // The keys still act on the state.
  term_.press_char('j');
  EXPECT_EQ(page_.chosen.size(), 0u);
}

TEST_F(ListSelectTest, NoItemsShowsTheMessageInTheWarningColour) {
  page_.items.clear();
  // Larger than the fixture's terminal. The message is 8 columns wide in 28 inner ones, so 10
  // blanks precede it and, after the border, it starts at column 11.
  ui::HeadlessTerminal term([this] { return ui::component<Host>({.page = &page_}); }, 30, 9);
  expect_screen(term, {"┌列表────────────────────────┐",
                       "│                            │",
                       "│          没有内容          │",
                       "│                            │",
                       "│                            │",
                       "│                            │",
                       "│                            │",
                       "│                            │",
                       "└────────────────────────底部┘"});
  expect_style(term, {11, 2, 8, 1}, widgets::Style{}.with_fg(default_theme().colors.warningColor));
  // With no rows, moving down must not produce a selection that Enter could then pass to
  // on_select.
  term.press_char('j');
  term.press(term::KeyCode::Enter());
  EXPECT_TRUE(page_.chosen.empty());
}

}  // namespace
}  // namespace scrivly
