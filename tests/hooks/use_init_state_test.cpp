/*
 * Draws small components in a headless terminal and checks what they see of a load started through
 * use_init_state or use_init_state_with_deps: the loading flag, the value and the error. At each
 * draw a page appends a Frame to the test's Recorder, and the test judges either the last frame or
 * the whole history. A Plan describes one load, and planned() turns it into a coroutine that waits
 * before it yields or fails. Pages and coroutines hold a raw pointer to the Recorder, so each test
 * declares it before the terminal.
 */
#include "hooks/use_init_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/notify.h"
#include "platform/runtime/time.h"
#include "platform/ui/headless.h"
#include "platform/ui/ui.h"

namespace scrivly {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// One frame as the page saw it.
struct Frame {
  // Measured from Recorder::start, so it compares directly with the `released` offset a test
  // takes.
  Clock::duration at;
  bool loading;
  std::optional<int> value;
  std::optional<std::string> error;
};

struct Recorder {
  Clock::time_point start = Clock::now();
  std::vector<Frame> frames;
  // Raised by planned() after its wait, so a run dropped while still waiting leaves it unchanged.
  std::atomic<int> finished_computations{0};

  bool ever_loading() const {
    for (const auto& f : frames)
      if (f.loading) return true;
    return false;
  }
  // Needs at least one recorded frame, since back() of an empty vector is undefined. The tests
  // call it once the terminal has been built and has drawn the page.
  const Frame& last() const { return frames.back(); }
};

// An initialiser that waits until the test opens `gate` (or `delay` without a gate), then yields
// `value` or fails with `failure`.
struct Plan {
  std::chrono::milliseconds delay{0};
  int value = 0;
  std::optional<std::string> failure{};
  std::shared_ptr<rt::Notify> gate{};
};

std::shared_ptr<rt::Notify> new_gate() { return std::make_shared<rt::Notify>(); }

// Generous: only a guard against a test that would otherwise hang.
constexpr auto kGuard = 20s;

// The error type is a parameter because OncePage loads with AppError and DepsPage with
// GeneralError. The plan comes by value, so the coroutine owns its gate and failure text across
// the suspension; the recorder is only pointed to.
template <class E>
rt::Awaitable<Result<int, E>> planned(Plan plan, Recorder* recorder) {
  if (plan.gate)
    co_await plan.gate->notified();
  else
    co_await rt::sleep(plan.delay);
  // Comes before the failure check, so a failed load counts as finished too.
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

// Each draw records what the hook reports at that moment. The initialiser captures copies of the
// plan and the pointer, because `props` ends with the draw while the load may still be running.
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
  // The dependency is the index into `plans`; at() throws when it runs past the end, so three
  // plans allow two presses of 'n' and no more.
  Plan plan = props.plans.at(static_cast<std::size_t>(props.deps));
  auto state = use_init_state_with_deps(
      hooks, [plan, r = props.recorder] { return planned<GeneralError>(plan, r); }, props.deps);
  props.recorder->frames.push_back(
      {Clock::now() - props.recorder->start, state.loading.get(), state.value.get(), text_of(state.error.get())});
  return {};
}

TEST(UseInitState, AFastLoadNeverRaisesTheFlag) {
  Recorder rec;
  ui::HeadlessTerminal term([&] { return ui::component<OncePage>({.plan = {.value = 7}, .recorder = &rec}); }, 10, 2);
  ASSERT_TRUE(term.run_until([&] { return rec.last().value.has_value(); }, kGuard));
  term.run_for(300ms);  // past the moment the flag would rise
  EXPECT_FALSE(rec.ever_loading());
  EXPECT_EQ(rec.last().value, 7);
  EXPECT_EQ(rec.last().error, std::nullopt);
}

TEST(UseInitState, ASlowLoadRaisesTheFlagAfter200msUntilItEnds) {
  Recorder rec;
  auto gate = new_gate();
  ui::HeadlessTerminal term([&] { return ui::component<OncePage>({.plan = {.value = 3, .gate = gate}, .recorder = &rec}); }, 10, 2);
  ASSERT_TRUE(term.run_until([&] { return rec.last().loading; }, kGuard));
  // Taken before the gate opens, so a frame showing the value cannot be earlier than this.
  auto released = Clock::now() - rec.start;
  gate->notify_one();
  ASSERT_TRUE(term.run_until([&] { return !rec.last().loading; }, kGuard));
  bool seen_raised = false;
  // Frames before the flag rose are passed over, raised ones must carry no value, and the first
  // lowered one after them ends the walk. A flag dropped one frame ahead of the value would fail
  // here.
  for (const auto& f : rec.frames) {
    if (f.loading) {
      EXPECT_GE(f.at, 200ms);
      EXPECT_EQ(f.value, std::nullopt);
      seen_raised = true;
    } else if (seen_raised) {
      // The first frame after the flag dropped already shows the value.
      EXPECT_EQ(f.value, 3);
      EXPECT_GE(f.at, released);
      break;
    }
  }
  EXPECT_TRUE(seen_raised);
  EXPECT_EQ(rec.last().value, 3);
}

TEST(UseInitState, AFailureIsStoredAndTheValueStaysAbsent) {
  Recorder rec;
  ui::HeadlessTerminal term(
      [&] { return ui::component<OncePage>({.plan = {.delay = 10ms, .failure = "broken"}, .recorder = &rec}); }, 10, 2);
  ASSERT_TRUE(term.run_until([&] { return rec.last().error.has_value(); }, kGuard));
  EXPECT_EQ(rec.last().error, "broken");
  EXPECT_EQ(rec.last().value, std::nullopt);
  EXPECT_FALSE(rec.last().loading);
}

struct ToggleProps {
  ui::State<bool>* shown = nullptr;
  std::shared_ptr<rt::Notify> gate{};
  Recorder* recorder = nullptr;
};

// Hands its state to the test; once that is false it returns an empty element, which takes
// OncePage out of the tree.
ui::Element Toggle(ui::Hooks& hooks, ToggleProps props) {
  auto shown = hooks.use_state(true);
  *props.shown = shown;
  if (!shown.get()) return {};
  return ui::component<OncePage>({.plan = {.value = 1, .gate = props.gate}, .recorder = props.recorder});
}

TEST(UseInitState, LeavingThePageStopsTheComputation) {
  Recorder rec;
  ui::State<bool> shown;
  auto gate = new_gate();
  ui::HeadlessTerminal term([&] { return ui::component<Toggle>({.shown = &shown, .gate = gate, .recorder = &rec}); }, 10, 2);
  ASSERT_TRUE(term.run_until([&] { return rec.last().loading; }, kGuard));
  shown.set(false);
  term.settle();
  // Counted after settle(), so the redraw that removes the page is already behind and any further
  // frame would come from a page still alive.
  std::size_t frames_before = rec.frames.size();
  gate->notify_one();  // a computation still running would finish now
  term.run_for(100ms);
  EXPECT_EQ(rec.finished_computations.load(), 0);
  EXPECT_EQ(rec.frames.size(), frames_before);
}

struct DepsDriver {
  int deps = 0;
};

// Overwrites `deps` with its own state, which is why the tests leave that field out. 'n' moves to
// the next plan.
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
  auto first = new_gate();
  auto second = new_gate();
  // Two presses move the dependency 0, 1, 2. The first two plans wait at closed gates, so only the
  // third can finish without help and 12 is the only value allowed in a frame.
  std::vector<Plan> plans{{.value = 10, .gate = first}, {.value = 11, .gate = second}, {.value = 12}};
  ui::HeadlessTerminal term([&] { return ui::component<DepsHost>({.plans = plans, .recorder = &rec}); }, 10, 2);
  term.press_char('n');
  term.press_char('n');
  ASSERT_TRUE(term.run_until([&] { return rec.last().value.has_value(); }, kGuard));
  // The replaced runs would finish now if they were still running.
  first->notify_one();
  second->notify_one();
  term.run_for(300ms);
  EXPECT_FALSE(rec.ever_loading());
  EXPECT_EQ(rec.last().value, 12);
  EXPECT_EQ(rec.finished_computations.load(), 1);
  for (const auto& f : rec.frames) EXPECT_TRUE(f.value == std::nullopt || f.value == 12);
}

TEST(UseInitStateWithDeps, ANewRunClearsTheEarlierError) {
  Recorder rec;
  auto gate = new_gate();
  std::vector<Plan> plans{{.delay = 10ms, .failure = "offline"}, {.value = 5, .gate = gate}};
  ui::HeadlessTerminal term([&] { return ui::component<DepsHost>({.plans = plans, .recorder = &rec}); }, 10, 2);
  ASSERT_TRUE(term.run_until([&] { return rec.last().error.has_value(); }, kGuard));
  ASSERT_EQ(rec.last().error, "offline");
  // The next check follows with no waiting, so the cleared error must be in a frame by the time
  // press_char returns. The second plan is gated, so its value cannot be what replaced the error.
  term.press_char('n');
  // The dialog of the earlier failure is gone as soon as the new run starts.
  EXPECT_EQ(rec.last().error, std::nullopt);
  gate->notify_one();
  ASSERT_TRUE(term.run_until([&] { return rec.last().value.has_value(); }, kGuard));
  EXPECT_EQ(rec.last().value, 5);
  EXPECT_EQ(rec.last().error, std::nullopt);
  EXPECT_FALSE(rec.last().loading);
}

TEST(UseInitStateWithDeps, AnAbandonedSlowRunKeepsTheRaisedFlagUntilTheNextEnds) {
  Recorder rec;
  auto slow = new_gate();
  auto next = new_gate();
  std::vector<Plan> plans{{.value = 1, .gate = slow}, {.value = 2, .gate = next}};
  ui::HeadlessTerminal term([&] { return ui::component<DepsHost>({.plans = plans, .recorder = &rec}); }, 10, 2);
  ASSERT_TRUE(term.run_until([&] { return rec.last().loading; }, kGuard));
  term.press_char('n');
  EXPECT_TRUE(rec.last().loading);
  // Shorter than the 200 ms before a flag rises, so a raised flag here was kept from the first run
  // and not raised anew by the second.
  term.run_for(50ms);
  EXPECT_TRUE(rec.last().loading);
  // The gate of the first run stays closed to the end, so only the second run can lower the flag.
  next->notify_one();
  ASSERT_TRUE(term.run_until([&] { return !rec.last().loading; }, kGuard));
  EXPECT_EQ(rec.last().value, 2);
}

}  // namespace
}  // namespace scrivly
