// Event dispatch: every live handler, in tree pre-order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/headless.h"
#include "platform/ui/ui.h"
#include "test_components.h"

namespace scrivly::ui {
namespace {

// A node of a test tree: its handlers' names and its children.
struct Spec {
  std::vector<std::string> handlers;
  std::vector<Spec> children;
  bool in_closed_modal = false;  // the children sit in a closed modal
};

struct NodeProps {
  const Spec* spec;
  std::vector<std::string>* log;
};

Element TestNode(Hooks& hooks, NodeProps props) {
  for (const std::string& name : props.spec->handlers)
    hooks.use_events([log = props.log, name](const term::Event&) { log->push_back(name); });
  std::vector<Element> children;
  for (const Spec& child : props.spec->children) children.push_back(component<TestNode>(NodeProps{&child, props.log}));
  if (props.spec->in_closed_modal) return modal(ModalProps{.open = false, .children = std::move(children)});
  return view(Layout{}, std::move(children));
}

struct Case {
  const char* name;
  Spec tree;
  std::vector<std::string> expected;
};

TEST(Dispatch, ReachesEveryLiveHandlerInPreOrder) {
  const std::vector<Case> cases = {
      {"one node, handlers in call order", Spec{{"a1", "a2"}, {}}, {"a1", "a2"}},
      {"own handlers before children",
       Spec{{"root"}, {Spec{{"a"}, {Spec{{"a.1"}, {}}, Spec{{"a.2"}, {}}}}, Spec{{"b"}, {}}}},
       {"root", "a", "a.1", "a.2", "b"}},
      {"a subtree before the next sibling",
       Spec{{}, {Spec{{}, {Spec{{"deep"}, {}}}}, Spec{{"next"}, {}}}},
       {"deep", "next"}},
      {"closed modal content gets nothing",
       Spec{{"page"}, {Spec{{"dialog"}, {Spec{{"inside"}, {}}}, true}, Spec{{"after"}, {}}}},
       {"page", "dialog", "after"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    HeadlessTerminal term([&] { return component<TestNode>(NodeProps{&c.tree, &log}); }, 10, 2);
    term.send(testing::key_press('x'));
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

// The page's handler ends typing on the first Esc; the dialog's closes on an Esc while not typing.
struct EscProps {
  State<bool> typing;
  State<bool> dialog_open;
};

Element EscPage(Hooks& hooks, EscProps props) {
  bool typing_at_render = props.typing.get();
  hooks.use_events([typing = props.typing, typing_at_render](const term::Event& e) mutable {
    const auto* key = term::as_key(e);
    if (key && key->is(term::KeyCode::Kind::Esc) && typing_at_render) typing.set(false);
  });
  hooks.use_events([typing = props.typing, open = props.dialog_open](const term::Event& e) mutable {
    const auto* key = term::as_key(e);
    // Reads the state live: after the first handler ended typing, it already sees false.
    if (key && key->is(term::KeyCode::Kind::Esc) && !typing.get() && open.get()) open.set(false);
  });
  return Element{};
}

TEST(Dispatch, HandlersSeeTheirRendersPropsAndLiveState) {
  auto typing = State<bool>::detached(true);
  auto open = State<bool>::detached(true);
  HeadlessTerminal term([&] { return component<EscPage>(EscProps{typing, open}); }, 5, 1);
  term.send(testing::key_press(term::KeyCode::Esc()));
  EXPECT_FALSE(typing.get());
  EXPECT_FALSE(open.get());  // the second handler read the live value in the same dispatch
}

}  // namespace
}  // namespace scrivly::ui
