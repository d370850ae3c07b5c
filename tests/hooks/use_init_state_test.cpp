#include "hooks/use_init_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/time.h"
#include "platform/ui/headless.h"
#include "platform/ui/ui.h"

namespace scrivly {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// One frame as the page saw it.
struct Frame {
  Clock::duration at;
  bool loading;
  std::optional<int> value;
  std::optional<std::string> error;
};

struct Recorder {
  Clock::time_point start = Clock::now();
  std::vector<Frame> frames;
  std::atomic<int> finished_computations{0};

  bool ever_loading() const {
    for (const auto& f : frames)
      if (f.loading) return true;
    return false;
  }
  const Frame& last() const { return frames.back(); }
};

// An initialiser that waits `delay`, then yields `value` or fails with `failure`.
struct Plan {
  std::chrono::milliseconds delay{0};
  int value = 0;
  std::optional<std::string> failure{};
};

template <class E>
rt::Awaitable<Result<int, E>> planned(Plan plan, Recorder* recorder) {
  co_await rt::sleep(plan.delay);
  ++recorder->finished_computations;
  if (plan.failure) co_return err(E(GeneralError(*plan.failure)));
  co_return plan.value;
}

template <class E>
std::optional<std::string> text_of(const std::optional<E>& error) {
  if (!error) return std::nullopt;
  return error->display();
}

struct OnceProps {
  Plan plan;
  Recorder* recorder = nullptr;
};

ui::Element OncePage(ui::Hooks& hooks, OnceProps props) {
  auto state = use_init_state(hooks, [plan = props.plan, r = props.recorder] { return planned<AppError>(plan, r); });
  props.recorder->frames.push_back(
      {Clock::now() - props.recorder->start, state.loading.get(), state.value.get(), text_of(state.error.get())});
  return {};
}

struct DepsProps {
  int deps = 0;
  std::vector<Plan> plans{};  // the plan of each dependency value
  Recorder* recorder = nullptr;
};

ui::Element DepsPage(ui::Hooks& hooks, DepsProps props) {
  Plan plan = props.plans.at(static_cast<std::size_t>(props.deps));
  auto state = use_init_state_with_deps(
      hooks, [plan, r = props.recorder] { return planned<GeneralError>(plan, r); }, props.deps);
  props.recorder->frames.push_back(
      {Clock::now() - props.recorder->start, state.loading.get(), state.value.get(), text_of(state.error.get())});
  return {};
}

TEST(UseInitState, AFastLoadNeverRaisesTheFlag) {
  Recorder rec;
  ui::HeadlessTerminal term([&] { return ui::component<OncePage>({.plan = {.delay = 50ms, .value = 7}, .recorder = &rec}); }, 10, 2);
  term.run_for(400ms);
  EXPECT_FALSE(rec.ever_loading());
  EXPECT_EQ(rec.last().value, 7);
  EXPECT_EQ(rec.last().error, std::nullopt);
}

TEST(UseInitState, ASlowLoadRaisesTheFlagAfter200msUntilItEnds) {
  Recorder rec;
  ui::HeadlessTerminal term([&] { return ui::component<OncePage>({.plan = {.delay = 700ms, .value = 3}, .recorder = &rec}); }, 10, 2);
  term.run_for(1000ms);
  bool seen_raised = false;
  for (const auto& f : rec.frames) {
    if (f.loading) {
      EXPECT_GE(f.at, 190ms);
      EXPECT_EQ(f.value, std::nullopt);
      seen_raised = true;
    } else if (seen_raised) {
      // The first frame after the flag dropped already shows the value.
      EXPECT_EQ(f.value, 3);
      EXPECT_GE(f.at, 690ms);
      break;
    }
  }
  EXPECT_TRUE(seen_raised);
  EXPECT_FALSE(rec.last().loading);
  EXPECT_EQ(rec.last().value, 3);
}

TEST(UseInitState, AFailureIsStoredAndTheValueStaysAbsent) {
  Recorder rec;
  ui::HeadlessTerminal term(
      [&] { return ui::component<OncePage>({.plan = {.delay = 10ms, .failure = "broken"}, .recorder = &rec}); }, 10, 2);
  term.run_for(300ms);
  EXPECT_EQ(rec.last().error, "broken");
  EXPECT_EQ(rec.last().value, std::nullopt);
  EXPECT_FALSE(rec.last().loading);
}

struct ToggleProps {
  ui::State<bool>* shown = nullptr;
  Recorder* recorder = nullptr;
};

ui::Element Toggle(ui::Hooks& hooks, ToggleProps props) {
  auto shown = hooks.use_state(true);
  *props.shown = shown;
  if (!shown.get()) return {};
  return ui::component<OncePage>({.plan = {.delay = 300ms, .value = 1}, .recorder = props.recorder});
}

TEST(UseInitState, LeavingThePageStopsTheComputation) {
  Recorder rec;
  ui::State<bool> shown;
  ui::HeadlessTerminal term([&] { return ui::component<Toggle>({.shown = &shown, .recorder = &rec}); }, 10, 2);
  term.run_for(250ms);  // the flag is up by now
  ASSERT_TRUE(rec.last().loading);
  shown.set(false);
  std::size_t frames_before = rec.frames.size();
  term.run_for(400ms);
  EXPECT_EQ(rec.finished_computations.load(), 0);
  EXPECT_EQ(rec.frames.size(), frames_before);
}

struct DepsDriver {
  int deps = 0;
};

ui::Element DepsHost(ui::Hooks& hooks, DepsProps props) {
  auto deps = hooks.use_state(0);
  hooks.use_events([deps](const term::Event& e) mutable {
    if (auto* key = term::as_key(e); key && key->is_char('n')) deps.write([](int& d) { ++d; });
  });
  props.deps = deps.get();
  return ui::component<DepsPage>(std::move(props));
}

TEST(UseInitStateWithDeps, OnlyTheLastOfQuickChangesIsStored) {
  Recorder rec;
  std::vector<Plan> plans{{.delay = 150ms, .value = 10}, {.delay = 150ms, .value = 11}, {.delay = 20ms, .value = 12}};
  ui::HeadlessTerminal term([&] { return ui::component<DepsHost>({.plans = plans, .recorder = &rec}); }, 10, 2);
  term.run_for(60ms);
  term.press_char('n');
  term.run_for(60ms);
  term.press_char('n');
  term.run_for(500ms);
  EXPECT_FALSE(rec.ever_loading());
  EXPECT_EQ(rec.last().value, 12);
  EXPECT_EQ(rec.finished_computations.load(), 1);
  for (const auto& f : rec.frames) EXPECT_TRUE(f.value == std::nullopt || f.value == 12);
}

TEST(UseInitStateWithDeps, ANewRunClearsTheEarlierError) {
  Recorder rec;
  std::vector<Plan> plans{{.delay = 10ms, .failure = "offline"}, {.delay = 300ms, .value = 5}};
  ui::HeadlessTerminal term([&] { return ui::component<DepsHost>({.plans = plans, .recorder = &rec}); }, 10, 2);
  term.run_for(100ms);
  ASSERT_EQ(rec.last().error, "offline");
  term.press_char('n');
  // The dialog of the earlier failure is gone as soon as the new run starts.
  EXPECT_EQ(rec.last().error, std::nullopt);
  term.run_for(500ms);
  EXPECT_EQ(rec.last().value, 5);
  EXPECT_EQ(rec.last().error, std::nullopt);
  EXPECT_FALSE(rec.last().loading);
}

TEST(UseInitStateWithDeps, AnAbandonedSlowRunKeepsTheRaisedFlagUntilTheNextEnds) {
  Recorder rec;
  std::vector<Plan> plans{{.delay = 2000ms, .value = 1}, {.delay = 200ms, .value = 2}};
  ui::HeadlessTerminal term([&] { return ui::component<DepsHost>({.plans = plans, .recorder = &rec}); }, 10, 2);
  term.run_for(300ms);
  ASSERT_TRUE(rec.last().loading);
  term.press_char('n');
  EXPECT_TRUE(rec.last().loading);
  term.run_for(400ms);
  EXPECT_FALSE(rec.last().loading);
  EXPECT_EQ(rec.last().value, 2);
}

}  // namespace
}  // namespace scrivly
