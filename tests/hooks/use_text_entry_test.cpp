/*
 * Checks that use_text_entry keeps the shared IsEditing flag in step with the input that is
 * typing. Shell provides the flag and shows up to two Entry inputs; the test changes Shell's
 * states or presses keys, lets the tree settle and reads the flag back.
 */
#include "hooks/use_text_entry.h"

#include <gtest/gtest.h>

#include "platform/ui/headless.h"
#include "platform/ui/ui.h"

namespace scrivly {
namespace {

struct EntryProps {
  bool active = true;
};

// s starts typing, Esc stops it.
ui::Element Entry(ui::Hooks& hooks, EntryProps props) {
  TextEntry entry = use_text_entry(hooks, props.active);
  hooks.use_events([entry, active = props.active](const term::Event& event) mutable {
    const term::KeyEvent* key = term::as_key(event);
    if (!key || !active) return;
    if (!entry.typing() && key->is_char('s')) entry.start();
    // A single press cannot both start and stop typing, since 's' and Esc are different keys.
    if (entry.typing() && key->is(term::KeyCode::Kind::Esc)) entry.stop();
  });
  return {};
}

struct ShellProps {
  ui::State<bool>* editing = nullptr;
  ui::State<int>* shown = nullptr;  // 0: none, 1: one input, 2: the input and an inactive one
  ui::State<bool>* first_active = nullptr;
};

// Passes its three states out through the pointers, so the test can steer the tree from outside.
ui::Element Shell(ui::Hooks& hooks, ShellProps props) {
  *props.editing = hooks.use_state(false);
  *props.shown = hooks.use_state(1);
  *props.first_active = hooks.use_state(true);
  const int shown = props.shown->get();
  return ui::context_provider(
      IsEditing{*props.editing},
      ui::elements(shown >= 1 ? ui::component<Entry>({.active = props.first_active->get()}) : ui::Element{},
                   shown >= 2 ? ui::component<Entry>({.active = false}) : ui::Element{}));
}

class UseTextEntryTest : public ::testing::Test {
 protected:
  UseTextEntryTest()
      : term_([this] { return ui::component<Shell>({.editing = &editing_, .shown = &shown_, .first_active = &active_}); },
              10, 2) {}

  // The states stand before term_ because members are built in order: constructing the terminal
  // draws Shell, which already writes to them.
  ui::State<bool> editing_;
  ui::State<int> shown_;
  ui::State<bool> active_;
  ui::HeadlessTerminal term_;
};

TEST_F(UseTextEntryTest, RaisesWhileTypingAndLowersOnLeaving) {
  EXPECT_FALSE(editing_.get());
  term_.press_char('s');
  EXPECT_TRUE(editing_.get());
  term_.press(term::KeyCode::Esc());
  EXPECT_FALSE(editing_.get());
}

TEST_F(UseTextEntryTest, LowersWhenTheTypingInputTurnsInactive) {
  term_.press_char('s');
  active_.set(false);
  term_.settle();
  EXPECT_FALSE(editing_.get());
  // Active again: the keyboard is free until s.
  active_.set(true);
  term_.settle();
  // Turning active again must not resume the typing that was cut off.
  EXPECT_FALSE(editing_.get());
}

TEST_F(UseTextEntryTest, LowersWhenTheTypingInputIsRemoved) {
  term_.press_char('s');
  shown_.set(0);
  term_.settle();
  EXPECT_FALSE(editing_.get());
}

// The second input is never active, so 's' starts only the first. Neither a redraw nor the removal
// of the idle input may lower a flag it did not raise.
TEST_F(UseTextEntryTest, AnInactiveInputLeavesAnotherInputsTypingAlone) {
  shown_.set(2);
  term_.settle();
  term_.press_char('s');
  EXPECT_TRUE(editing_.get());
  term_.draw();
  EXPECT_TRUE(editing_.get());
  shown_.set(1);  // the inactive one goes
  term_.settle();
  EXPECT_TRUE(editing_.get());
}

}  // namespace
}  // namespace scrivly
