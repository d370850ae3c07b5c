/*
 * Presses keys on a MultiListSelect of strings and checks what Enter hands to on_select. Host
 * rebuilds the props from Page at each render and on_select appends to Page::chosen, so a test
 * changes a Page field, draws, presses keys and then reads the record. The marks live either in a
 * state that Host owns or, when no such handle is passed, out of the test's reach.
 */
#include "components/multi_list_select/multi_list_select.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/list_select/text_rows.h"
#include "platform/ui/headless.h"
#include "support/screen.h"

namespace scrivly {
namespace {

using Strings = std::vector<std::string>;

struct Page {
  Strings items{"alpha", "beta", "gamma"};
  bool is_editing = true;
  bool loading = false;
  // When false the component gets a default-made handle and must still keep marks; the table of
  // key sequences runs that way.
  bool page_marks = false;
  // One entry per call of on_select, so an empty list inside differs from no call at all.
  std::vector<Strings> chosen;
  ui::State<MarkedItems> marks;
};

struct HostProps {
  Page* page = nullptr;
};

ui::Element Host(ui::Hooks& hooks, HostProps props) {
  Page& page = *props.page;
  page.marks = hooks.use_state(MarkedItems{});
  return ui::component<MultiListSelect<std::string>>(
      {.items = page.items,
       .render_item = testing::text_rows(page.items),
       .on_select = [&page](Strings items) { page.chosen.push_back(std::move(items)); },
       .marked = page.page_marks ? page.marks : ui::State<MarkedItems>{},
       .is_editing = page.is_editing,
       .empty_message = "空",
       .loading = page.loading,
       .loading_tip = "解析中..."});
}

class MultiListSelectTest : public ::testing::Test {
 protected:
  MultiListSelectTest() : term_([this] { return ui::component<Host>({.page = &page_}); }, 24, 7) {}
  void keys(const std::vector<term::KeyCode>& codes) {
    for (const auto& code : codes) term_.press(code);
  }
  // Declared before term_, whose root lambda reads it: members are built in this order and
  // destroyed in reverse.
  Page page_;
  ui::HeadlessTerminal term_;
};

const auto kSpace = term::KeyCode::Char(U' ');
const auto kEnter = term::KeyCode::Enter();
const auto kDown = term::KeyCode::Char('j');
const auto kUp = term::KeyCode::Char('k');

TEST_F(MultiListSelectTest, EnterHandsOverTheMarkedItemsInIndexOrder) {
  struct Case {
    const char* name;
    std::vector<term::KeyCode> keys;
    Strings handed_over;
  };
  // Nothing is highlighted at first, so the first Down goes to row 0 and three of them reach row
  // 2. In the third case row 2 is marked before row 0, yet "alpha" comes first, since the order is
  // that of the indices and not of the marking.
  const std::vector<Case> cases{
      {"nothing marked", {kEnter}, {}},
      {"space without a highlight", {kSpace, kEnter}, {}},
      {"rows 2 then 0", {kDown, kDown, kDown, kSpace, kUp, kUp, kSpace, kEnter}, {"alpha", "gamma"}},
      {"marked twice is unmarked", {kDown, kSpace, kSpace, kEnter}, {}},
      {"a line feed marks too", {kDown, kDown, term::KeyCode::Char(U'\n'), kEnter}, {"beta"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page_.chosen.clear();
    // A new terminal drops the highlight and marks of the case before. The page is shared, which
    // is why chosen is cleared by hand.
    ui::HeadlessTerminal term([this] { return ui::component<Host>({.page = &page_}); }, 24, 7);
    for (const auto& code : c.keys) term.press(code);
    // Enter calls on_select exactly once even with nothing marked, then with an empty list.
    ASSERT_EQ(page_.chosen.size(), 1u);
    EXPECT_EQ(page_.chosen[0], c.handed_over);
  }
}

TEST_F(MultiListSelectTest, EnterKeepsTheMarksAndPassesOverMarksPastTheEnd) {
  page_.page_marks = true;
  // Passes the page's own handle to the component before any key can mark a row.
  term_.draw();
  keys({kDown, kSpace, kEnter, kEnter});
  EXPECT_EQ(page_.chosen, (std::vector<Strings>{{"alpha"}, {"alpha"}}));
  EXPECT_EQ(page_.marks.get(), MarkedItems{0});
  // There are three items, so 1 yields "beta" and 7 has no item to yield.
  page_.marks.set(MarkedItems{1, 7});
  term_.press(kEnter);
  EXPECT_EQ(page_.chosen.back(), Strings{"beta"});
}

TEST_F(MultiListSelectTest, KeysActOnlyWhileEditingAndStillWhileLoading) {
  page_.page_marks = true;
  page_.is_editing = false;
  term_.draw();
  keys({kDown, kSpace, kEnter});
  EXPECT_TRUE(page_.chosen.empty());
  EXPECT_TRUE(page_.marks.get().empty());
  page_.is_editing = true;
  page_.loading = true;
  term_.draw();
  EXPECT_NE(term_.text().find("| 解析中"), std::string::npos);
  // One Down reaching "alpha" also shows that the Down pressed while not editing left the
  // highlight alone; otherwise this one would land on "beta".
  keys({kDown, kSpace, kEnter});
  EXPECT_EQ(page_.chosen, std::vector<Strings>{{"alpha"}});
}

}  // namespace
}  // namespace scrivly
