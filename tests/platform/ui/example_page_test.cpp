// A page written the way application pages are: state, an event hook, a modal and a handler
// prop with a recognisable default.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/headless.h"
#include "platform/ui/ui.h"

namespace scrivly::ui {
namespace {

// Exercises a small but complete page: key presses change hook state, the state decides whether a
// dialog is shown, and the caller's handler runs when the dialog is dismissed. Each render
// registers an event handler that holds copies of the state handles, so a press updates the same
// cells the next render reads. The tests drive the page through the terminal only, by pressing
// keys and reading the rows that follow.
struct GreeterProps {
  std::string name;
  Handler<void()> on_close{};  // the default handler unless the caller passes one
};

Element Greeter(Hooks& hooks, GreeterProps props) {
  State<int> presses = hooks.use_state(0);
  State<bool> dialog_open = hooks.use_state(false);
  ExitHandle exit = hooks.use_exit();
  // Must be asked before the handler is moved into the event closure below, because afterwards
  // props.on_close is in a moved-from state.
  bool default_close = props.on_close.is_default();
  hooks.use_events([presses, dialog_open, exit, on_close = std::move(props.on_close)](const term::Event& e) mutable {
    const term::KeyEvent* key = term::as_key(e);
    // Only presses count, so a repeat or release event does not add to the counter.
    if (!key || !key->is_press()) return;
    if (key->is_char('j')) presses.write([](int& n) { ++n; });
    if (key->is_char('d')) dialog_open.set(true);
    // Esc matters only while the dialog is open. The open flag is cleared before the caller's
    // handler runs, so that handler already finds the dialog closed.
    if (key->is(term::KeyCode::Kind::Esc) && dialog_open.get()) {
      dialog_open.set(false);
      on_close();
    }
    if (key->is_char('q')) exit.request();
  });
  std::string hint = default_close ? "Esc closes" : "Esc reports";
  return view({.width = percent(100), .height = percent(100)},
              elements(text({.text = widgets::Text("Hello " + props.name + ": " + std::to_string(presses.get())),
                             .alignment = widgets::Alignment::Center,
                             .layout = {.height = cells(1)}}),
                       modal({.open = dialog_open.get(),
                              .width = percent(50),
                              .height = cells(3),
                              .style = widgets::Style{}.with_modifier(widgets::Modifier::DIM),
                              .children = elements(border({.top_title = widgets::Line("Dialog"),
                                                           .children = elements(text({.text = widgets::Text(hint)}))}))})));
}

TEST(ExamplePage, StateEventsAndAModal) {
  int closed = 0;
  HeadlessTerminal term([&] { return component<Greeter>({.name = "Ann", .on_close = [&] { ++closed; }}); }, 30, 7);
  EXPECT_EQ(term.lines()[0], "         Hello Ann: 0");
  term.press_char('j');
  term.press_char('j');
  EXPECT_EQ(term.lines()[0], "         Hello Ann: 2");

  term.press_char('d');
  // The dialog is 50% of 30 = 15 cells wide and 3 high, so it starts at column (30 - 15) / 2 = 7
  // and row (7 - 3) / 2 = 2.
  EXPECT_EQ(term.lines()[2], "       ┌Dialog───────┐");
  EXPECT_EQ(term.lines()[3], "       │Esc reports  │");
  // Column 9 is the first letter of the greeting, since (30 - 12) / 2 = 9. It lies outside the
  // dialog and so must be dimmed.
  EXPECT_TRUE(term.buffer().at(9, 0).modifier.contains(widgets::Modifier::DIM));

  term.press(term::KeyCode::Esc());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(term.lines()[3], "");
  term.press_char('q');
  EXPECT_TRUE(term.exit_requested());
}

TEST(ExamplePage, TheDefaultHandlerIsRecognised) {
  HeadlessTerminal term([] { return component<Greeter>({.name = "Bo"}); }, 30, 7);
  term.press_char('d');
  EXPECT_EQ(term.lines()[3], "       │Esc closes   │");
}

}  // namespace
}  // namespace scrivly::ui
