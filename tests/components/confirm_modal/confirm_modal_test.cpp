/*
 * Drives ConfirmModal through a small host page on a headless terminal and checks its drawing, its
 * keys and its focus. The host reads a Page owned by the test, whose callbacks append to a log, so
 * a test changes the Page, redraws, presses keys and compares the log. Because no action closes
 * the dialog, several keys in a row can be checked against the same open dialog.
 */
#include "components/confirm_modal/confirm_modal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hooks/use_theme.h"
#include "platform/ui/headless.h"
#include "support/screen.h"

namespace scrivly {
namespace {

using testing::expect_screen;
using testing::expect_style;

// Plain fields, not UI state: a change shows only after the next draw.
struct Page {
  bool open = true;
  std::string content = "确认删除吗？";
  std::vector<std::string> log;
};

// A pointer, so each draw sees the test's current values and the callbacks log into the same Page.
struct HostProps {
  Page* page = nullptr;
};

// The page behind the dialog is a row of '#'; each action is logged and closes nothing.
ui::Element Host(ui::Hooks&, HostProps props) {
  Page& page = *props.page;
  return ui::fragment(ui::elements(
      ui::text({.text = widgets::Text(widgets::Line(std::string(60, '#')))}),
      ui::component<ConfirmModal>({.title = "警告",
                                   .content = page.content,
                                   .open = page.open,
                                   .on_confirm = [&page] { page.log.push_back("confirm"); },
                                   .on_cancel = [&page] { page.log.push_back("cancel"); }})));
}

// The 60 x 12 screen with the dialog open and `question` as its question row.
std::vector<std::string> dialog_screen(const std::string& question) {
  // Ten dialog rows in twelve leave one above, where the page's '#' row shows, and one blank row
  // below that is not listed. The box is 30 of 60 columns wide, from column 15 to 44.
  return {std::string(60, '#'),
          "               ┌────────────警告────────────┐",
          "               │                            │",
          "               │                            │",
          question,
          "               │                            │",
          "               │                            │",
          "               │  ┌────────┐    ┌────────┐  │",
          "               │  │  取消  │    │  确认  │  │",
          "               │  └────────┘    └────────┘  │",
          "               └────────────────────────────┘"};
}

class ConfirmModalTest : public ::testing::Test {
 protected:
  // The render function reads page_, so page_ must stay declared before term_: members are built
  // in declaration order and destroyed in reverse.
  ConfirmModalTest() : term_([this] { return ui::component<Host>({.page = &page_}); }, 60, 12) {}
  Page page_;
  ui::HeadlessTerminal term_;
};

TEST_F(ConfirmModalTest, DrawsTheQuestionAndTwoButtonsOverTheDimmedPage) {
  expect_screen(term_, dialog_screen("               │        确认删除吗？        │"));
  // The first 15 columns of the '#' row.
  expect_style(term_, {0, 0, 15, 1}, widgets::Style{}.with_modifier(widgets::Modifier::DIM));
  const ThemeConfig theme = default_theme();
  // Cancel has the focus at first and shows it in the primary colour. Right moves the focus to
  // confirm, which uses the error colour instead, and cancel's label row falls back to the default
  // colour.
  expect_style(term_, {18, 7, 10, 3}, widgets::Style{}.with_fg(theme.colors.primaryColor));
  term_.press(term::KeyCode::Right());
  expect_style(term_, {32, 7, 10, 3}, widgets::Style{}.with_fg(theme.colors.errorColor));
  expect_style(term_, {18, 8, 10, 1}, widgets::Style{}.with_fg(widgets::Color::Reset));
  // Six double-width characters make 12 columns, starting at 24: the border at 15 and eight blanks
  // come before them.
  expect_style(term_, {24, 4, 12, 1}, theme.warningModal.text);
}

TEST_F(ConfirmModalTest, KeysRunTheActions) {
  using Code = term::KeyCode;
  struct Case {
    const char* name;
    std::vector<Code> keys;
    std::vector<std::string> log;
  };
  // Enter runs the focused button, and Left and Right both switch between the two, so two presses
  // return to cancel. The letters and Esc ignore the focus: after Right, N, n and Esc still
  // cancel.
  const std::vector<Case> cases{
      {"Enter at first cancels", {Code::Enter()}, {"cancel"}},
      {"Right then Enter confirms", {Code::Right(), Code::Enter()}, {"confirm"}},
      {"Right twice then Enter cancels", {Code::Right(), Code::Right(), Code::Enter()}, {"cancel"}},
      {"Left toggles too", {Code::Left(), Code::Enter()}, {"confirm"}},
      {"y confirms whatever the focus", {Code::Char('y'), Code::Char('Y')}, {"confirm", "confirm"}},
      {"n and Esc cancel", {Code::Right(), Code::Char('N'), Code::Char('n'), Code::Esc()}, {"cancel", "cancel", "cancel"}},
      {"other keys do nothing", {Code::Char('q'), Code::Tab(), Code::Up()}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page_.log.clear();
    // A new terminal for each case puts the focus back on cancel; page_ is shared, which is why
    // its log is cleared first.
    ui::HeadlessTerminal term([this] { return ui::component<Host>({.page = &page_}); }, 60, 12);
    // Shift goes with each key, so it must change none of the results.
    for (const auto& key : c.keys) term.press(key, term::KeyModifiers::SHIFT);
    EXPECT_EQ(page_.log, c.log);
  }
}

TEST_F(ConfirmModalTest, ClosedItDrawsNothingAndTakesNoKeysButKeepsItsFocus) {
  // Moves the focus to confirm before closing. Enter after reopening logs "confirm", which shows
  // the focus outlived the closed dialog; a reset would log "cancel".
  term_.press(term::KeyCode::Right());
  page_.open = false;
  term_.draw();
  expect_screen(term_, {std::string(60, '#')});
  for (auto key : {term::KeyCode::Enter(), term::KeyCode::Char('y'), term::KeyCode::Esc()}) term_.press(key);
  EXPECT_TRUE(page_.log.empty());
  page_.open = true;
  term_.draw();
  term_.press(term::KeyCode::Enter());
  EXPECT_EQ(page_.log, std::vector<std::string>{"confirm"});
}

TEST_F(ConfirmModalTest, ALongQuestionIsCutNotWrapped) {
  // 15 double-width characters need 30 columns, but the row has 24 between its margins, so the
  // last three are dropped.
  page_.content = "这是一个非常非常非常长的问题吗";
  term_.draw();
  expect_screen(term_, dialog_screen("               │  这是一个非常非常非常长的  │"));
}

}  // namespace
}  // namespace scrivly
