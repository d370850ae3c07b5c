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

// Changes the dependency `count` times in a row: the changes come far closer together than
// any delay below, so the burst never has a quiet period of its own.
void burst(ui::HeadlessTerminal& term, int count) {
  for (int i = 0; i < count; ++i) term.press_char('+');
}

// Generous: only a guard against a test that would otherwise hang.
constexpr auto kGuard = std::chrono::seconds(20);

TEST(UseDebounceEffect, TrailingRunsOnceAfterTheLastChange) {
  Calls calls;
  ui::HeadlessTerminal term(
      [&] { return ui::component<Debounced>({.options = {.delay = 300ms, .leading = false, .trailing = true}, .calls = &calls}); },
      10, 2);
  burst(term, 3);
  auto last_change = Clock::now() - calls.start;
  term.press_char('+');
  EXPECT_TRUE(calls.list.empty());
  ASSERT_TRUE(term.run_until([&] { return !calls.list.empty(); }, kGuard));
  term.run_for(400ms);  // longer than the delay: no further call follows
  ASSERT_EQ(calls.list.size(), 1u);
  EXPECT_EQ(calls.list[0].deps, 4);
  EXPECT_GE(calls.list[0].at, last_change + 300ms);
}

TEST(UseDebounceEffect, LeadingRunsAtTheFirstDrawAndAtTheStartOfABurst) {
  Calls calls;
  ui::HeadlessTerminal term(
      [&] { return ui::component<Debounced>({.options = {.delay = 200ms, .leading = true, .trailing = false}, .calls = &calls}); },
      10, 2);
  ASSERT_EQ(calls.list.size(), 1u);  // the first draw
  EXPECT_EQ(calls.list[0].deps, 0);
  term.run_for(300ms);  // quiet for longer than the delay
  burst(term, 2);
  term.run_for(300ms);
  ASSERT_EQ(calls.list.size(), 2u);
  EXPECT_EQ(calls.list[1].deps, 1);
}

TEST(UseDebounceEffect, BothRunAtTheStartAndAfterTheEndOfABurst) {
  Calls calls;
  ui::HeadlessTerminal term(
      [&] { return ui::component<Debounced>({.options = {.delay = 200ms, .leading = true, .trailing = true}, .calls = &calls}); },
      10, 2);
  // First draw: leading and trailing call of deps 0.
  ASSERT_TRUE(term.run_until([&] { return calls.list.size() == 2; }, kGuard));
  term.run_for(300ms);  // quiet for longer than the delay
  ASSERT_EQ(calls.list.size(), 2u);
  burst(term, 2);
  auto last_change = Clock::now() - calls.start;
  term.press_char('+');
  ASSERT_TRUE(term.run_until([&] { return calls.list.size() == 4; }, kGuard));
  term.run_for(300ms);
  ASSERT_EQ(calls.list.size(), 4u);
  EXPECT_EQ(calls.list[2].deps, 1);
  EXPECT_EQ(calls.list[3].deps, 3);
  EXPECT_GE(calls.list[3].at, last_change + 200ms);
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
  auto changed = Clock::now() - calls.start;
  delay_ms.set(300);
  term.settle();
  ASSERT_TRUE(term.run_until([&] { return !calls.list.empty(); }, kGuard));
  term.run_for(400ms);
  // The 100 ms run was replaced: the one call comes a full new delay after the change.
  ASSERT_EQ(calls.list.size(), 1u);
  EXPECT_GE(calls.list[0].at, changed + 300ms);
}

}  // namespace
}  // namespace scrivly
