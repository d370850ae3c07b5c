/*
 * Drives the warning and error dialog on a headless terminal and checks its keys, texts and
 * colours. The `is_error` flag chooses the title, the hint, the border colour and the key that
 * closes: Esc for a warning, q for an error. That key runs on_close; when the caller sets none, q
 * in an error dialog requests the program's exit, whereas Esc in a warning has no effect seen
 * here.
 */
#include "app_base/dialogs/warning_modal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hooks/use_theme.h"
#include "platform/ui/headless.h"

namespace scrivly {
namespace {

using widgets::Modifier;

// `custom_close` tells whether the case sets its own on_close. Without one `closes` must be 0,
// since there is no counter to call.
struct KeyCase {
  const char* name;
  bool is_error;
  bool custom_close;
  term::KeyCode key;
  int closes;  // on_close calls expected
  bool exits;
};

TEST(WarningModal, KeysByKind) {
  const std::vector<KeyCase> cases{
      {"warning, Esc runs on_close", false, true, term::KeyCode::Esc(), 1, false},
      {"warning, Esc with the default handler", false, false, term::KeyCode::Esc(), 0, false},
      {"warning ignores q", false, true, term::KeyCode::Char('q'), 0, false},
      {"error, q with the default handler exits", true, false, term::KeyCode::Char('q'), 0, true},
      {"error, q runs a caller's on_close instead", true, true, term::KeyCode::Char('q'), 1, false},
      {"error ignores Esc", true, true, term::KeyCode::Esc(), 0, false},
      {"error ignores capital Q", true, false, term::KeyCode::Char('Q'), 0, false},
      {"error ignores other keys", true, false, term::KeyCode::Enter(), 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Counter and terminal are made anew for each case, so an earlier exit request or close cannot
    // leak into the next one.
    int closes = 0;
    ui::HeadlessTerminal term(
        [&] {
          WarningModalProps props{.message = "m", .is_error = c.is_error, .open = true};
          // The property is left alone otherwise, so that the component's default handler is what
          // gets tested.
          if (c.custom_close) props.on_close = [&closes] { ++closes; };
          return ui::component<WarningModal>(std::move(props));
        },
        40, 10);
    term.press(c.key);
    EXPECT_EQ(closes, c.closes);
    EXPECT_EQ(term.exit_requested(), c.exits);
  }
}

TEST(WarningModal, OnlyPressesCount) {
  ui::HeadlessTerminal term([] { return ui::component<WarningModal>({.message = "m", .is_error = true, .open = true}); }, 40, 10);
  // A release of the very key that would exit must do nothing; a handler that ignored the event
  // kind would fire here.
  term.send(term::Event(term::KeyEvent{term::KeyCode::Char('q'), {}, term::KeyEventKind::Release}));
  EXPECT_FALSE(term.exit_requested());
  term.press_char('q', term::KeyModifiers::CONTROL);  // modifiers are not examined
  EXPECT_TRUE(term.exit_requested());
}

TEST(WarningModal, AnErrorDialogInTheMiddleOfTheDimmedScreen) {
  ui::HeadlessTerminal term(
      [] { return ui::component<WarningModal>({.message = "加载失败: 网络错误\n第二行", .is_error = true, .open = true}); }, 60, 12);
  auto lines = term.lines();
  EXPECT_EQ(lines[2], "");
  // The box is half the screen each way, 30 columns by 6 rows, which puts its corner at column 15,
  // row 3.
  EXPECT_EQ(lines[3], "               ┌错误────────────────────────┐");
  EXPECT_EQ(lines[4], "               │                            │");
  // The text is 18 columns wide because each Chinese character takes two. Of the 28 inner columns
  // 10 remain, 5 on each side, so the first character is at column 15 + 1 + 5 = 21.
  EXPECT_EQ(lines[5], "               │     加载失败: 网络错误     │");
  // A line feed in the message starts a new line, which is centred by its own width: 6 columns of
  // text leave 11 on each side.
  EXPECT_EQ(lines[6], "               │           第二行           │");
  EXPECT_EQ(lines[8], "               └按q退出─────────────────────┘");
  const ThemeConfig theme = default_theme();
  const auto& border = term.buffer().at(15, 3);
  EXPECT_EQ(border.fg, *theme.errorModal.border.fg);
  EXPECT_FALSE(border.modifier.contains(Modifier::DIM));
  EXPECT_TRUE(term.buffer().at(0, 0).modifier.contains(Modifier::DIM));
  // The message takes no style of the theme: not the dialog kind's text colour.
  const auto& message = term.buffer().at(21, 5);
  EXPECT_EQ(message.symbol, "加");
  EXPECT_NE(message.fg, *theme.errorModal.text.fg);
}

TEST(WarningModal, AWarningDialogHasItsOwnTitleAndHint) {
  ui::HeadlessTerminal term([] { return ui::component<WarningModal>({.message = "注意", .open = true}); }, 60, 12);
  auto lines = term.lines();
  EXPECT_EQ(lines[3], "               ┌警告────────────────────────┐");
  EXPECT_EQ(lines[8], "               └按ESC键继续─────────────────┘");
  // The border colour comes from the warning part of the theme, not from the error part.
  EXPECT_EQ(term.buffer().at(15, 3).fg, *default_theme().warningModal.border.fg);
}

TEST(WarningModal, ALongLineIsCutNotWrapped) {
  std::string message(40, 'x');
  ui::HeadlessTerminal term([&] { return ui::component<WarningModal>({.message = message, .is_error = true, .open = true}); }, 60, 12);
  auto lines = term.lines();
  // One blank column stays on each side within the border, so 26 of the 40 letters are shown.
  EXPECT_EQ(lines[5], "               │ " + std::string(26, 'x') + " │");
  // A wrapped message would put the other 14 letters here.
  EXPECT_EQ(lines[6], "               │                            │");
}

// `open` governs the drawing alone. A closed error dialog with the default handler still turns q
// into an exit request.
TEST(WarningModal, ClosedItDrawsNothingButStillHandlesKeys) {
  ui::HeadlessTerminal term([] { return ui::component<WarningModal>({.message = "m", .is_error = true}); }, 40, 10);
  for (const auto& line : term.lines()) EXPECT_EQ(line, "");
  EXPECT_FALSE(term.buffer().at(0, 0).modifier.contains(Modifier::DIM));
  term.press_char('q');
  EXPECT_TRUE(term.exit_requested());
}

}  // namespace
}  // namespace scrivly
