/*
 * Types into a SearchInput three rows high and checks its text row, its border and its callbacks.
 * Host owns the editing flag and offers it to the input through the IsEditing context; the input
 * raises it when typing starts and lowers it when typing ends. Scene carries both directions: its
 * settings become props at the next draw, and the callbacks write what they receive back into it.
 * A test therefore draws after changing a setting, and presses s before keys that are meant as
 * text.
 */
#include "components/search_input/search_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hooks/use_text_entry.h"
#include "hooks/use_theme.h"
#include "platform/ui/headless.h"
#include "support/screen.h"

namespace scrivly {
namespace {

using Code = term::KeyCode;
using M = term::KeyModifiers;
using testing::expect_rows;
using testing::expect_style;

struct Scene {
  bool mounted = true;
  bool is_active = true;
  std::string value;
  bool with_validate = true;
  bool with_submit = true;
  // What on_submit returns: true lets Enter end the typing, false keeps it going.
  bool accept_submit = true;
  bool clear_on_submit = false;
  bool clear_on_escape = false;
  std::vector<std::string> submitted;
  std::vector<std::string> changes;
  int cleared = 0;
  // A handle to Host's flag, refreshed at each render; it is the tests' measure of whether the
  // input is typing.
  ui::State<bool> editing;
};

struct HostProps {
  Scene* scene = nullptr;
};

// A number check: digits only, else "请输入正确的数字".
Validation digits_only(const std::string& text) {
  // An empty text passes, since there is no character in it to be found wrong.
  const bool ok = text.find_first_not_of("0123456789") == std::string::npos;
  return {ok, ok ? "" : "请输入正确的数字"};
}

ui::Element Host(ui::Hooks& hooks, HostProps props) {
  Scene& s = *props.scene;
  // The flag belongs to Host and not to the input, so it can still be read after the input has
  // been removed.
  s.editing = hooks.use_state(false);
  ui::Element input;
  // Unmounted, the element stays empty while Host and the flag live on.
  if (s.mounted) {
    SearchInputProps p{.value = s.value, .placeholder = "按s搜索"};
    if (s.with_validate) p.validate = [](std::string text) { return digits_only(text); };
    // Left unset otherwise, which is a case of its own: Enter then neither submits nor ends the
    // typing.
    if (s.with_submit)
      p.on_submit = [&s](std::string text) {
        s.submitted.push_back(text);
        return s.accept_submit;
      };
    p.on_change = [&s](std::string text) { s.changes.push_back(std::move(text)); };
    p.on_clear = [&s] { ++s.cleared; };
    p.clear_on_submit = s.clear_on_submit;
    p.clear_on_escape = s.clear_on_escape;
    p.is_active = s.is_active;
    input = ui::component<SearchInput>(std::move(p));
  }
  return ui::context_provider(IsEditing{s.editing}, ui::elements(std::move(input)));
}

class SearchInputTest : public ::testing::Test {
 protected:
  // The first draw runs Host, which fills scene_.editing before a test reads it. scene_ has to
  // stay declared ahead of term_, because the root lambda refers to it.
  SearchInputTest() : term_([this] { return ui::component<Host>({.scene = &scene_}); }, 20, 3) { term_.draw(); }
  std::string row() const { return term_.lines()[1]; }
  Scene scene_;
  ui::HeadlessTerminal term_;
};

// The character alone decides: Control with a lower-case s starts typing, while an upper-case S
// does not.
TEST_F(SearchInputTest, StartsTypingOnLowerCaseSOnly) {
  term_.press_char('S', M::SHIFT);
  EXPECT_FALSE(scene_.editing.get());
  term_.press_char('x');
  EXPECT_EQ(row(), "│按s搜索           │");
  term_.press_char('s', M::CONTROL);
  EXPECT_TRUE(scene_.editing.get());
  EXPECT_EQ(row(), "│按s搜索           │");  // the s is not inserted
  term_.type("s1");
  EXPECT_EQ(row(), "│s1                │");
  // The border is column 0 and "s1" fills columns 1 and 2, so column 3 is the caret's cell just
  // after the text.
  expect_style(term_, {3, 1, 1, 1}, widgets::Style{}.with_bg(widgets::Color::DarkGray));
}

TEST_F(SearchInputTest, TheVerdictColoursTheBorderAndShowsItsMessage) {
  const ThemeConfig theme = default_theme();
  term_.press_char('s');
  term_.type("12");
  expect_style(term_, {0, 0, 20, 1}, theme.search.success_border);
  EXPECT_EQ(term_.lines()[0], "┌──────────────────┐");
  term_.type("a");
  expect_rows(term_, 0, {"┌请输入正确的数字──┐"});
  // Eight full-width characters take two columns each, hence 16 columns from column 1; the rest of
  // the border has a style of its own.
  expect_style(term_, {1, 0, 16, 1}, theme.search.error_border_info);
  expect_style(term_, {0, 1, 1, 1}, theme.search.error_border);
  // Keys that change nothing still run the check.
  term_.press(Code::Backspace());
  term_.press(Code::Up());
  expect_style(term_, {0, 1, 1, 1}, theme.search.success_border);
  // Not typing: the plain border and no message.
  term_.type("b");
  term_.press(Code::Esc());
  expect_rows(term_, 0, {"┌──────────────────┐"});
  expect_style(term_, {0, 1, 1, 1}, theme.basic.border);
  // The old verdict shows again when typing restarts.
  term_.press_char('s');
  // The text is still "12b". The s that restarts typing is not inserted, so the message comes from
  // the verdict left by the b.
  expect_rows(term_, 0, {"┌请输入正确的数字──┐"});
}

TEST_F(SearchInputTest, WithoutACheckTheBorderStaysPlain) {
  scene_.with_validate = false;
  // The changed setting reaches the input as a prop only through this draw.
  term_.draw();
  term_.press_char('s');
  term_.type("abc");
  expect_rows(term_, 0, {"┌──────────────────┐"});
  expect_style(term_, {0, 1, 1, 1}, default_theme().basic.border);
}

TEST_F(SearchInputTest, SubmitAndLeave) {
  struct Case {
    const char* name;
    bool with_submit, accept, clear_on_submit, clear_on_escape;
    std::vector<Code> keys;
    std::vector<std::string> submitted;
    int cleared;
    bool still_typing;
    std::string row;
  };
  // Clearing hangs on how typing ends. The rejected Enter has clear_on_submit set and still keeps
  // its 7 with no on_clear call, because only an accepted one clears. An empty text is treated
  // like any other: Enter submits it, and Esc with clear_on_escape reports a clear although there
  // is nothing to remove.
  const std::vector<Case> cases{
      {"accepted Enter ends typing", true, true, false, false, {Code::Char('7'), Code::Enter()}, {"7"}, 0, false, "│7                 │"},
      {"accepted Enter clears", true, true, true, false, {Code::Char('7'), Code::Enter()}, {"7"}, 1, false, "│按s搜索           │"},
      {"empty text is submitted", true, true, false, false, {Code::Enter()}, {""}, 0, false, "│按s搜索           │"},
      {"rejected Enter keeps typing", true, false, true, false, {Code::Char('7'), Code::Enter()}, {"7"}, 0, true, "│7                 │"},
      {"no submit handler", false, true, false, false, {Code::Char('7'), Code::Enter()}, {}, 0, true, "│7                 │"},
      {"Esc keeps the text", true, true, false, false, {Code::Char('7'), Code::Esc()}, {}, 0, false, "│7                 │"},
      {"Esc clears", true, true, false, true, {Code::Char('7'), Code::Esc()}, {}, 1, false, "│按s搜索           │"},
      {"Esc clears an empty text too", true, true, false, true, {Code::Esc()}, {}, 1, false, "│按s搜索           │"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Scene and terminal are new for each case, so text, flag and counters start afresh and the
    // fixture's own are not touched.
    Scene scene;
    scene.with_submit = c.with_submit;
    scene.accept_submit = c.accept;
    scene.clear_on_submit = c.clear_on_submit;
    scene.clear_on_escape = c.clear_on_escape;
    ui::HeadlessTerminal term([&] { return ui::component<Host>({.scene = &scene}); }, 20, 3);
    term.draw();
    term.press_char('s');
    // Enter and Esc act whatever the modifiers.
    for (const Code& key : c.keys) term.press(key, key.is_char() ? M{} : M{M::ALT});
    EXPECT_EQ(scene.submitted, c.submitted);
    EXPECT_EQ(scene.cleared, c.cleared);
    EXPECT_EQ(scene.editing.get(), c.still_typing);
    EXPECT_EQ(term.lines()[1], c.row);
  }
}

TEST_F(SearchInputTest, OnChangeFollowsEveryKeyThatChangesTheText) {
  term_.press_char('7');  // not typing yet
  term_.press_char('s');
  term_.press_char('1');
  term_.press_char('2');
  term_.press(Code::Left());       // moves the caret only
  term_.press(Code::Backspace());  // deletes the 1
  term_.press(Code::Home());
  term_.press(Code::Backspace());  // nothing before the caret
  term_.press_char('x');           // rejected by the check, still a change
  // The 7 came before typing started. After "12" the caret moves between the digits, so Backspace
  // leaves "2"; the x goes in at the front and gives "x2". Left, Home and the Backspace at the
  // start report nothing.
  EXPECT_EQ(scene_.changes, (std::vector<std::string>{"1", "12", "2", "x2"}));
  term_.press(Code::Enter());
  // Enter leaves the text as it is here, as clear_on_submit is off, so no fifth change is
  // reported.
  EXPECT_EQ(scene_.changes.size(), 4u);
}

// A value prop is compared with the one given before, not with the text on screen. After typing
// "123" a repeated "12" is no news and the text stays, while "9" is new and replaces it even in
// the middle of typing.
TEST_F(SearchInputTest, TakesOverANewValueOnly) {
  scene_.value = "12";
  term_.draw();
  EXPECT_EQ(row(), "│12                │");
  term_.press_char('s');
  // The 3 lands after the 12, so the caret had moved to the end of the value taken over.
  term_.type("3");
  scene_.value = "12";  // the same value again: the typed text stays
  term_.draw();
  EXPECT_EQ(row(), "│123               │");
  scene_.value = "9";
  term_.draw();
  EXPECT_EQ(row(), "│9                 │");
  term_.type("8");
  EXPECT_EQ(row(), "│98                │");  // the caret is after the value
}

TEST_F(SearchInputTest, InactiveItTakesNoKeysAndLowersTheFlagItRaised) {
  term_.press_char('s');
  ASSERT_TRUE(scene_.editing.get());
  scene_.is_active = false;
  term_.draw();
  // The draw alone lowers the flag; no key is needed.
  EXPECT_FALSE(scene_.editing.get());
  term_.press_char('s');
  term_.press(Code::Esc());
  EXPECT_FALSE(scene_.editing.get());
  EXPECT_EQ(row(), "│按s搜索           │");
}

// Host's flag outlives the input, so without lowering it on removal the rest of the tree would go
// on seeing someone typing.
TEST_F(SearchInputTest, RemovedWhileTypingItLowersTheFlag) {
  term_.press_char('s');
  ASSERT_TRUE(scene_.editing.get());
  scene_.mounted = false;
  term_.draw();
  EXPECT_FALSE(scene_.editing.get());
}

TEST_F(SearchInputTest, RepeatsAndReleasesDoNothing) {
  // Sent as raw events to choose the kind. The Repeat must not start typing, and the Release must
  // not insert its letter once typing has started.
  term_.send(term::KeyEvent{Code::Char('s'), {}, term::KeyEventKind::Repeat});
  EXPECT_FALSE(scene_.editing.get());
  term_.press_char('s');
  term_.send(term::KeyEvent{Code::Char('a'), {}, term::KeyEventKind::Release});
  EXPECT_EQ(row(), "│按s搜索           │");
}

}  // namespace
}  // namespace scrivly
