/*
 * Checks key bindings declared as a KeyTable and handed to use_keys by components drawn in a
 * headless terminal. Each bound action appends a word to a log owned by the test, so the order and
 * number of entries show which bindings ran. The cases cover matching of keys and modifiers, the
 * active flag or predicate, the help pairs returned for display, tables that give way while an
 * input is typing, and the error for a key bound twice. Logs and states are declared before the
 * terminal, since the components write to them through pointers.
 */
#include "hooks/use_keys.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "hooks/use_text_entry.h"
#include "platform/ui/headless.h"
#include "platform/ui/ui.h"

namespace scrivly {
namespace {

using Kind = term::KeyCode::Kind;
using term::KeyModifiers;

struct KeyedProps {
  bool active = true;
  std::vector<std::string>* log = nullptr;
  KeyShortcutInfo* help = nullptr;
};

// Logs the action each key runs; Tab switches its own `live` flag, which the second table reads
// at each press.
ui::Element Keyed(ui::Hooks& hooks, KeyedProps props) {
  // The actions capture this pointer by value, as they run after the draw has returned and `props`
  // is gone.
  auto* log = props.log;
  ui::State<bool> live = hooks.use_state(true);
  *props.help = use_keys(hooks, props.active,
                         KeyTable()
                             .on({Key::ch('j'), Key::named(Kind::Down)}, "下一个", "J / ▼", [log] { log->push_back("next"); })
                             .on({Key::ch('k')}, "上一个", "K", [log] { log->push_back("previous"); })
                             .on({Key::ch('w').exactly(KeyModifiers::CONTROL)}, [log] { log->push_back("word"); })
                             .on({Key::named(Kind::Enter)}, "确认", "Enter", [log] { log->push_back("enter"); })
                             .on({Key::named(Kind::Tab)}, [live]() mutable { live.set(!live.get()); }));
  // The lambda holds the state itself and not its value at the draw, so a Tab pressed a moment
  // earlier already counts.
  use_keys(hooks, [live] { return live.get(); }, KeyTable().on({Key::ch('x')}, [log] { log->push_back("x"); }));
  return {};
}

class UseKeysTest : public ::testing::Test {
 protected:
  // Builds a new terminal for each call, so neither the log nor the `live` flag carries over
  // between cases. The help pairs are copied right after construction, because the first draw has
  // filled them by then and the local ends with the call.
  std::vector<std::string> run(bool active, const std::vector<term::Event>& events) {
    std::vector<std::string> log;
    KeyShortcutInfo help;
    ui::HeadlessTerminal term([&] { return ui::component<Keyed>({.active = active, .log = &log, .help = &help}); }, 10, 2);
    help_ = help;
    for (const auto& event : events) term.send(event);
    return log;
  }
  static term::Event press(term::KeyCode code, KeyModifiers modifiers = {}) { return term::KeyEvent(code, modifiers); }

  KeyShortcutInfo help_;
};

TEST_F(UseKeysTest, ActsOnPressesWhileActive) {
  struct Case {
    const char* name;
    bool active;
    std::vector<term::Event> events;
    std::vector<std::string> log;
  };
  // In the exact modifiers case 'w' comes plain, with Ctrl+Shift and with Ctrl alone; only the
  // last matches, hence a single "word". Enter is bound without exactly(), so Alt+Enter still runs
  // it. A capital 'J' is a different key from 'j'.
  const std::vector<Case> cases{
      {"a binding's first key", true, {press(term::KeyCode::Char('j')), press(term::KeyCode::Char('k'))}, {"next", "previous"}},
      {"any of a binding's keys", true, {press(term::KeyCode::Down())}, {"next"}},
      {"modifiers not examined", true, {press(term::KeyCode::Enter(), KeyModifiers::ALT)}, {"enter"}},
      {"exact modifiers", true,
       {press(term::KeyCode::Char('w')), press(term::KeyCode::Char('w'), KeyModifiers::CONTROL | KeyModifiers::SHIFT),
        press(term::KeyCode::Char('w'), KeyModifiers::CONTROL)},
       {"word"}},
      {"repeats and releases ignored", true,
       {term::KeyEvent(term::KeyCode::Enter(), {}, term::KeyEventKind::Repeat),
        term::KeyEvent(term::KeyCode::Enter(), {}, term::KeyEventKind::Release)},
       {}},
      {"other events ignored", true, {term::Paste{"j"}, term::FocusGained{}}, {}},
      {"unbound keys ignored", true, {press(term::KeyCode::Char('J')), press(term::KeyCode::Up())}, {}},
      {"inactive", false, {press(term::KeyCode::Char('j')), press(term::KeyCode::Enter())}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.active, c.events), c.log);
  }
}

// Keys that arrive together are dispatched before the next render: a predicate sees what an
// earlier key of the burst changed.
TEST_F(UseKeysTest, APredicateIsAskedAtEachPress) {
  std::vector<std::string> log;
  KeyShortcutInfo help;
  // The keys go straight to the tree, with no draw between them. The first x is logged, Tab turns
  // `live` off, the second x is dropped, Tab turns it on and the third x is logged. A predicate
  // read only at the draw would log three.
  ui::HeadlessTerminal term([&] { return ui::component<Keyed>({.log = &log, .help = &help}); }, 10, 2);
  for (auto code : {term::KeyCode::Char('x'), term::KeyCode::Tab(), term::KeyCode::Char('x'), term::KeyCode::Tab(),
                    term::KeyCode::Char('x')})
    term.tree().dispatch(press(code));
  EXPECT_EQ(log, (std::vector<std::string>{"x", "x"}));
}

// The Ctrl+w and Tab bindings are given without texts and so do not appear. The pairs are the same
// for an inactive table, so a page can show its help either way.
TEST_F(UseKeysTest, TheHelpPairsAreTheListedBindingsInTableOrder) {
  for (bool active : {true, false}) {
    run(active, {});
    EXPECT_EQ(help_, (KeyShortcutInfo{{"下一个", "J / ▼"}, {"上一个", "K"}, {"确认", "Enter"}}));
  }
}

struct TypingProps {
  ui::State<bool>* typing = nullptr;
  std::vector<std::string>* log = nullptr;
};

// A page table and a table that acts while typing, below an IsEditing flag handed to the test.
ui::Element Page(ui::Hooks& hooks, TypingProps props) {
  auto* log = props.log;
  use_keys(hooks, true, KeyTable().on({Key::ch('c')}, [log] { log->push_back("page c"); }));
  use_keys(hooks, true, KeyTable().on({Key::ch('q')}, [log] { log->push_back("dialog q"); }), WhileTyping::Act);
  return {};
}

// The provider and the test share one state, so a set() in the test is what the tables in Page see
// as typing.
ui::Element TypingHost(ui::Hooks& hooks, TypingProps props) {
  *props.typing = hooks.use_state(false);
  return ui::context_provider(IsEditing{*props.typing}, ui::elements(ui::component<Page>(props)));
}

TEST_F(UseKeysTest, PageKeysStandAsideWhileAnInputTypesUnlessTheyOptIn) {
  std::vector<std::string> log;
  ui::State<bool> typing;
  ui::HeadlessTerminal term([&] { return ui::component<TypingHost>({.typing = &typing, .log = &log}); }, 10, 2);
  term.draw();
  term.press_char('c');
  term.press_char('q');
  // From here 'c' is held back and 'q' still acts. Over the three phases the log gets both keys,
  // then only 'q', then 'c' again: four entries from five presses.
  typing.set(true);
  term.draw();
  term.press_char('c');
  term.press_char('q');
  typing.set(false);
  term.draw();
  term.press_char('c');
  EXPECT_EQ(log, (std::vector<std::string>{"page c", "dialog q", "dialog q", "page c"}));
}

struct TwiceProps {
  std::vector<KeyTable>* tables = nullptr;
};

ui::Element BindsTwice(ui::Hooks& hooks, TwiceProps props) {
  // Binding moves the tables out of the test's vector, so each case has to build its own.
  for (KeyTable& table : *props.tables) use_keys(hooks, true, std::move(table));
  return {};
}

TEST_F(UseKeysTest, AKeyBoundTwiceInOneComponentIsAnErrorNamingIt) {
  using M = KeyModifiers;
  struct Case {
    const char* name;
    std::vector<std::vector<Key>> tables;  // one binding per key
    std::string error;                     // empty: no error
  };
  // Two bindings clash when one press could match both: 'w' with any modifiers covers Ctrl+w,
  // while exact Ctrl and exact Alt never meet. The error names the key in its narrower form,
  // Ctrl+'w'.
  const std::vector<Case> cases{
      {"one table", {{Key::ch('i'), Key::ch('j'), Key::ch('i')}}, "'i'"},
      {"two tables", {{Key::ch('i')}, {Key::named(Kind::Enter), Key::ch('i')}}, "'i'"},
      {"any modifiers and exact ones", {{Key::ch('w')}, {Key::ch('w').exactly(M::CONTROL)}}, "Ctrl+'w'"},
      {"named keys", {{Key::named(Kind::Esc)}, {Key::named(Kind::Esc)}}, "Esc"},
      {"different modifier sets", {{Key::ch('w').exactly(M::CONTROL)}, {Key::ch('w').exactly(M::ALT)}}, ""},
      {"case differs", {{Key::ch('i')}, {Key::ch('I')}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // The exception comes out of drawing the component, so both the construction of the terminal
    // and the draw sit inside the try. Without one, `error` stays empty.
    try {
      std::vector<KeyTable> tables;
      for (const auto& keys : c.tables) {
        KeyTable table;
        for (const Key& key : keys) table.on({key}, [] {});
        tables.push_back(std::move(table));
      }
      ui::HeadlessTerminal term([&] { return ui::component<BindsTwice>({.tables = &tables}); }, 10, 2);
      term.draw();
    } catch (const std::logic_error& e) {
      error = e.what();
    }
    if (c.error.empty()) {
      EXPECT_EQ(error, "");
    } else {
      // The message must name the component as well as the key, for example "binds the key 'i'
      // twice".
      EXPECT_NE(error.find("BindsTwice"), std::string::npos) << error;
      EXPECT_NE(error.find("binds the key " + c.error + " twice"), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace scrivly
