#include "hooks/use_debounce_effect.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/ui/headless.h"
#include "platform/ui/ui.h"

namespace scrivly {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Call {
  int deps;
  Clock::duration at;
};

struct Calls {
  Clock::time_point start = Clock::now();
  std::vector<Call> list;
};

struct DebouncedProps {
  DebounceOptions options;
  Calls* calls = nullptr;
};

// '+' changes the dependency.
ui::Element Debounced(ui::Hooks& hooks, DebouncedProps props) {
  auto deps = hooks.use_state(0);
  hooks.use_events([deps](const term::Event& e) mutable {
    if (auto* key = term::as_key(e); key && key->is_char('+')) deps.write([](int& d) { ++d; });
  });
  int current = deps.get();
  Calls* calls = props.calls;
  use_debounce_effect(hooks, current, [calls, current] { calls->list.push_back({current, Clock::now() - calls->start}); },
                      props.options);
  return {};
}

// Changes the dependency `count` times, `gap` apart, starting now.
void burst(ui::HeadlessTerminal& term, int count, std::chrono::milliseconds gap) {
  for (int i = 0; i < count; ++i) {
    if (i > 0) term.run_for(gap);
    term.press_char('+');
  }
}

TEST(UseDebounceEffect, TrailingRunsOnceAfterTheLastChange) {
  Calls calls;
  ui::HeadlessTerminal term(
      [&] { return ui::component<Debounced>({.options = {.delay = 300ms, .leading = false, .trailing = true}, .calls = &calls}); },
      10, 2);
  term.run_for(50ms);
  burst(term, 4, 100ms);
  auto last_change = Clock::now() - calls.start;
  EXPECT_TRUE(calls.list.empty());
  term.run_for(500ms);
  ASSERT_EQ(calls.list.size(), 1u);
  EXPECT_EQ(calls.list[0].deps, 4);
  EXPECT_GE(calls.list[0].at, last_change + 290ms);
}

TEST(UseDebounceEffect, LeadingRunsAtTheFirstDrawAndAtTheStartOfABurst) {
  Calls calls;
  ui::HeadlessTerminal term(
      [&] { return ui::component<Debounced>({.options = {.delay = 200ms, .leading = true, .trailing = false}, .calls = &calls}); },
      10, 2);
  ASSERT_EQ(calls.list.size(), 1u);  // the first draw
  EXPECT_EQ(calls.list[0].deps, 0);
  term.run_for(300ms);  // quiet
  burst(term, 2, 80ms);
  term.run_for(400ms);
  ASSERT_EQ(calls.list.size(), 2u);
  EXPECT_EQ(calls.list[1].deps, 1);
}

TEST(UseDebounceEffect, BothRunAtTheStartAndAfterTheEndOfABurst) {
  Calls calls;
  ui::HeadlessTerminal term(
      [&] { return ui::component<Debounced>({.options = {.delay = 200ms, .leading = true, .trailing = true}, .calls = &calls}); },
      10, 2);
  term.run_for(300ms);  // first draw: leading and trailing call of deps 0
  ASSERT_EQ(calls.list.size(), 2u);
  burst(term, 3, 80ms);
  auto last_change = Clock::now() - calls.start;
  term.run_for(400ms);
  ASSERT_EQ(calls.list.size(), 4u);
  EXPECT_EQ(calls.list[2].deps, 1);
  EXPECT_EQ(calls.list[3].deps, 3);
  EXPECT_GE(calls.list[3].at, last_change + 190ms);
}

struct DelayHostProps {
  Calls* calls = nullptr;
  ui::State<int>* delay = nullptr;
};

// Changes the delay through a state the test holds.
ui::Element DelayHost(ui::Hooks& hooks, DelayHostProps props) {
  auto delay = hooks.use_state(100);
  *props.delay = delay;
  return ui::component<Debounced>(
      {.options = {.delay = std::chrono::milliseconds(delay.get()), .leading = false, .trailing = true}, .calls = props.calls});
}

TEST(UseDebounceEffect, AChangeOfTheOptionsStartsANewRun) {
  Calls calls;
  ui::State<int> delay_ms;
  ui::HeadlessTerminal term([&] { return ui::component<DelayHost>({.calls = &calls, .delay = &delay_ms}); }, 10, 2);
  term.run_for(50ms);
  delay_ms.set(300);
  term.run_for(200ms);
  EXPECT_TRUE(calls.list.empty());  // the 100 ms run was replaced
  term.run_for(300ms);
  EXPECT_EQ(calls.list.size(), 1u);
}

}  // namespace
}  // namespace scrivly
