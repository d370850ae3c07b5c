#include "hooks/use_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  auto* log = props.log;
  ui::State<bool> live = hooks.use_state(true);
  *props.help = use_keys(hooks, props.active,
                         KeyTable()
                             .on({Key::ch('j'), Key::named(Kind::Down)}, "下一个", "J / ▼", [log] { log->push_back("next"); })
                             .on({Key::ch('j')}, "never", "J", [log] { log->push_back("shadowed"); })
                             .on({Key::ch('w').exactly(KeyModifiers::CONTROL)}, [log] { log->push_back("word"); })
                             .on({Key::named(Kind::Enter)}, "确认", "Enter", [log] { log->push_back("enter"); })
                             .on({Key::named(Kind::Tab)}, [live]() mutable { live.set(!live.get()); }));
  use_keys(hooks, [live] { return live.get(); }, KeyTable().on({Key::ch('x')}, [log] { log->push_back("x"); }));
  return {};
}

class UseKeysTest : public ::testing::Test {
 protected:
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
  const std::vector<Case> cases{
      {"first match wins", true, {press(term::KeyCode::Char('j'))}, {"next"}},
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
  ui::HeadlessTerminal term([&] { return ui::component<Keyed>({.log = &log, .help = &help}); }, 10, 2);
  for (auto code : {term::KeyCode::Char('x'), term::KeyCode::Tab(), term::KeyCode::Char('x'), term::KeyCode::Tab(),
                    term::KeyCode::Char('x')})
    term.tree().dispatch(press(code));
  EXPECT_EQ(log, (std::vector<std::string>{"x", "x"}));
}

TEST_F(UseKeysTest, TheHelpPairsAreTheListedBindingsInTableOrder) {
  for (bool active : {true, false}) {
    run(active, {});
    EXPECT_EQ(help_, (KeyShortcutInfo{{"下一个", "J / ▼"}, {"never", "J"}, {"确认", "Enter"}}));
  }
}

}  // namespace
}  // namespace scrivly
