// Hook storage, identity of children, state cells and their notifications.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/context_provider.h"
#include "platform/ui/headless.h"
#include "platform/ui/hooks.h"
#include "test_components.h"

namespace scrivly::ui {
namespace {

using testing::label;

// A counter that shows "<name>:<count>" and hands its state out through `out`.
struct CounterProps {
  std::string name;
  // May be null when the caller does not need the state; otherwise each render writes the current
  // handle to it.
  State<int>* out = nullptr;
};

// The handle passed out refers to the same cell as the local one, so a test can change the count
// and see it in the next render.
Element Counter(Hooks& hooks, CounterProps props) {
  State<int> count = hooks.use_state(0);
  if (props.out) *props.out = count;
  return label(props.name + ":" + std::to_string(count.get()));
}

// Has the same body and the same hook calls as Counter, but is a different function and therefore
// a different component type. It calls Counter as a plain function, so the state lives in the
// hooks of OtherCounter.
Element OtherCounter(Hooks& hooks, CounterProps props) { return Counter(hooks, std::move(props)); }

// Shows a Counter or an OtherCounter at position 0, chosen by `which`, with a key.
struct SwitchProps {
  State<int> which;
  std::uint64_t key = 0;
  State<int>* counter = nullptr;
};

Element Switch(Hooks&, SwitchProps props) {
  CounterProps counter{"c", props.counter};
  // Both branches fill the same child position, so only the component type and the key can tell
  // the old child from the new one.
  Element child = props.which.get() == 0 ? component<Counter>(std::move(counter))
                                         : component<OtherCounter>(std::move(counter));
  return std::move(child).with_key(props.key);
}

TEST(Hooks, StateSurvivesRendersAndAWriteRedraws) {
  State<int> counter;
  HeadlessTerminal term([&] { return component<Counter>(CounterProps{"n", &counter}); }, 10, 1);
  EXPECT_EQ(term.lines()[0], "n:0");
  // This state belongs to the tree, so the write marks it changed and settle draws the new frame
  // without an explicit draw.
  counter.set(5);
  term.settle();
  EXPECT_EQ(term.lines()[0], "n:5");
  term.draw();
  EXPECT_EQ(term.lines()[0], "n:5");
}

// Each step puts 41 into the mounted child's state and then renders with the step's type and key.
// A kept child shows 41, and a remounted one starts again at 0.
TEST(Hooks, ChildKeepsStateWhileTypeAndKeyStayAndRemountsOtherwise) {
  struct Step {
    int which;
    std::uint64_t key;
    bool keeps_state;
  };
  const std::vector<Step> steps = {
      {0, 0, true},   // same type, same key
      {1, 0, false},  // another type at the position
      {1, 0, true},
      {1, 7, false},  // another key
      {0, 7, false},
  };
  State<int> which = State<int>::detached(0);
  std::uint64_t key = 0;
  State<int> counter;
  HeadlessTerminal term([&] { return component<Switch>(SwitchProps{which, key, &counter}); }, 10, 1);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // Each render refreshes this handle, so after a remount it already refers to the new child's
    // cell.
    counter.set(41);
    which.set(steps[i].which);
    key = steps[i].key;
    term.draw();
    EXPECT_EQ(term.lines()[0], steps[i].keeps_state ? "c:41" : "c:0") << "step " << i;
  }
}

Element ConditionalHook(Hooks& hooks, State<bool> extra) {
  hooks.use_state(1);
  // Adds a second hook once `extra` is true, so the calls no longer match those of the first
  // render.
  if (extra.get()) hooks.use_ref(2);
  return Element{};
}

TEST(Hooks, ACallOrderThatChangesThrows) {
  State<bool> extra = State<bool>::detached(false);
  HeadlessTerminal term([&] { return component<ConditionalHook>(extra); }, 5, 1);
  extra.set(true);
  EXPECT_THROW(term.draw(), std::logic_error);
  try {
    term.draw();
  } catch (const std::logic_error& e) {
    // The message is checked in two pieces because the function sits in an unnamed namespace,
    // whose spelling between the two parts depends on the compiler.
    EXPECT_NE(std::string(e.what()).find("the hooks of scrivly::ui::"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("ConditionalHook were called in a different order"), std::string::npos)
        << e.what();
  }
}

TEST(Hooks, WriteFromAnotherThreadMarksTheTreeChangedAndWakesOnce) {
  State<int> counter;
  asio::io_context io;
  Tree tree([&] { return component<Counter>(CounterProps{"n", &counter}); }, io.get_executor());
  // Atomic because the waker may run on the writer thread.
  std::atomic<int> wakes{0};
  tree.set_waker([&] { ++wakes; });
  tree.update();
  // Clears the flag left by mounting, so that only the writer's changes are seen below.
  tree.take_changed();
  std::thread writer([&] {
    counter.set(1);
    counter.write([](int& n) { ++n; });
  });
  writer.join();
  EXPECT_EQ(counter.get(), 2);
  EXPECT_EQ(wakes.load(), 1);  // the flag stayed set between the two writes
  // Taking the flag also clears it, which is why the second call returns false.
  EXPECT_TRUE(tree.take_changed());
  EXPECT_FALSE(tree.take_changed());
}

TEST(Hooks, AWriteFromAnotherThreadRedrawsAHeadlessTerminal) {
  State<int> counter;
  HeadlessTerminal term([&] { return component<Counter>({.name = "n", .out = &counter}); }, 10, 1);
  // Captures a copy of the handle, which refers to the same cell. The short sleep lets run_until
  // start waiting, so the write has to wake it.
  std::thread writer([counter]() mutable {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    counter.set(7);
  });
  EXPECT_TRUE(term.run_until([&] { return term.lines()[0] == "n:7"; }));
  writer.join();
}

TEST(Hooks, SilentWriteStoresWithoutMarkingChanged) {
  State<int> counter;
  asio::io_context io;
  Tree tree([&] { return component<Counter>(CounterProps{"n", &counter}); }, io.get_executor());
  tree.update();
  tree.take_changed();
  // Both silent calls change the value, 3 and then 3 * 2 = 6, but leave the changed flag alone.
  counter.set_silent(3);
  counter.write_silent([](int& n) { n *= 2; });
  EXPECT_EQ(counter.get(), 6);
  EXPECT_FALSE(tree.take_changed());
}

TEST(Hooks, WritesAfterUnmountAreIgnored) {
  State<int> which = State<int>::detached(0);
  State<int> counter;
  asio::io_context io;
  Tree tree([&] { return component<Switch>(SwitchProps{which, 0, &counter}); }, io.get_executor());
  tree.update();
  // Keeps a handle to the first child's cell, because the next update overwrites `counter` with
  // the handle of its replacement.
  State<int> old = counter;
  old.set(3);
  which.set(1);  // Counter is replaced by OtherCounter
  tree.update();
  tree.take_changed();
  EXPECT_FALSE(old.alive());
  // Once the component is gone, write reports false and does not store anything. Reading stays
  // possible and gives the last value from before the removal, 3.
  EXPECT_FALSE(old.write([](int& n) { n = 100; }));
  old.set(9);
  EXPECT_EQ(old.get(), 3);
  EXPECT_FALSE(tree.take_changed());
}

struct MemoProps {
  State<int> dep;
  int* computations;
  std::string* shown;
};

Element Memo(Hooks& hooks, MemoProps props) {
  // The first argument is the dependency. The closure runs only when it differs from the last
  // render's, and otherwise the stored string is returned.
  const std::string& value = hooks.use_memo(props.dep.get(), [&] {
    ++*props.computations;
    return "v" + std::to_string(props.dep.get());
  });
  *props.shown = value;
  return Element{};
}

TEST(Hooks, MemoRecomputesOnlyWhenItsDependenciesChange) {
  State<int> dep = State<int>::detached(1);
  int computations = 0;
  std::string shown;
  HeadlessTerminal term([&] { return component<Memo>(MemoProps{dep, &computations, &shown}); }, 5, 1);
  term.draw();
  term.draw();
  // Three frames have been drawn, one by the constructor and two by hand, yet the value was
  // computed once.
  EXPECT_EQ(computations, 1);
  EXPECT_EQ(shown, "v1");
  dep.set(2);
  term.draw();
  EXPECT_EQ(computations, 2);
  EXPECT_EQ(shown, "v2");
  // Writing an equal value does not count as a change, since it is the dependency's value that is
  // compared.
  dep.set(2);
  term.draw();
  EXPECT_EQ(computations, 2);
}

struct Theme {
  std::string name;
};

Element ThemeName(Hooks& hooks) {
  const Theme* theme = hooks.use_optional_context<Theme>();
  return label(theme ? theme->name : "none");
}

Element RequiresTheme(Hooks& hooks) { return label(hooks.use_context<Theme>().name); }

TEST(Hooks, ContextIsFoundByTypeAndTheNearestProviderWins) {
  HeadlessTerminal term(
      [] {
        // Both providers supply the same type, so the lookup from ThemeName has to stop at the
        // inner one.
        return context_provider(Theme{"outer"},
                                elements(context_provider(Theme{"inner"}, elements(component<ThemeName>()))));
      },
      10, 1);
  EXPECT_EQ(term.lines()[0], "inner");
}

TEST(Hooks, OptionalContextIsNullAndRequiredContextThrowsWithoutProvider) {
  HeadlessTerminal term([] { return component<ThemeName>(); }, 10, 1);
  EXPECT_EQ(term.lines()[0], "none");
  // The first frame is drawn in the constructor, so the missing provider shows up as an exception
  // from there.
  EXPECT_THROW(HeadlessTerminal([] { return component<RequiresTheme>(); }, 10, 1), std::logic_error);
  try {
    HeadlessTerminal([] { return component<RequiresTheme>(); }, 10, 1);
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("RequiresTheme"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace scrivly::ui
