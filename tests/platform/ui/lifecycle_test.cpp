// Futures, async effects, removal handlers, draw hooks and the per-frame hooks.

#include <gtest/gtest.h>

#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/async_hooks.h"
#include "platform/ui/headless.h"
#include "platform/ui/hooks.h"
#include "test_components.h"

namespace scrivly::ui {
namespace {

using namespace std::chrono_literals;
using testing::label;

// What the futures of a component did, written by the futures themselves.
struct FutureLog {
  int started = 0;
  // Counts only runs whose timer expired; a cancelled run raises `cancelled` instead.
  int finished = 0;
  int cancelled = 0;
  std::vector<std::uint64_t> runs;  // the dependency hash each run started with
};

// Takes the log as a shared pointer by value, so the coroutine keeps it alive while suspended.
// Cancellation arrives as a system_error from the timer wait.
rt::Awaitable<void> wait_then_finish(std::shared_ptr<FutureLog> log, std::chrono::milliseconds delay) {
  asio::steady_timer timer(co_await asio::this_coro::executor, delay);
  try {
    co_await timer.async_wait(asio::use_awaitable);
  } catch (const asio::system_error&) {
    ++log->cancelled;
    // Rethrown so that the awaiting coroutine stops too. Swallowing it would count the run as
    // finished and let the caller store its result.
    throw;
  }
  ++log->finished;
}

struct FutureProps {
  std::shared_ptr<FutureLog> log;
  std::chrono::milliseconds delay;
  State<std::string> result;
};

Element WithFuture(Hooks& hooks, FutureProps props) {
  // The closure captures copies because props is gone once the render returns. `result` is read
  // from the closure after the wait, so the closure must live as long as the coroutine.
  ui::use_future(hooks, [log = props.log, delay = props.delay, result = props.result]() mutable -> rt::Awaitable<void> {
    ++log->started;
    co_await wait_then_finish(log, delay);
    result.set("done");
  });
  return label(props.result.get());
}

// Shows its child only while `shown` holds true.
struct ShowProps {
  State<bool> shown;
  // A factory and not a finished element, so the child is built only in renders that show it.
  MoveFunction<Element()> child;
};

// Returning an empty element removes the child from the tree, which is how the tests below trigger
// cancellation and removal handlers.
Element Show(Hooks&, ShowProps props) { return props.shown.get() ? props.child() : Element{}; }

// Three renders must start the future only once. The result state is detached, so its write cannot
// cause the redraw; the new text appears because the future completed.
TEST(Future, StartsOnceAtTheFirstRenderAndItsCompletionRedraws) {
  auto log = std::make_shared<FutureLog>();
  auto result = State<std::string>::detached("waiting");
  HeadlessTerminal term([&] { return component<WithFuture>(FutureProps{log, 20ms, result}); }, 10, 1);
  term.draw();
  term.draw();
  EXPECT_EQ(log->started, 1);
  ASSERT_TRUE(term.run_until([&] { return log->finished == 1; }));
  term.settle();
  EXPECT_EQ(term.lines()[0], "done");
  EXPECT_EQ(log->started, 1);
}

TEST(Future, IsCancelledWhenItsComponentIsRemoved) {
  auto log = std::make_shared<FutureLog>();
  auto result = State<std::string>::detached("waiting");
  auto shown = State<bool>::detached(true);
  HeadlessTerminal term(
      [&] {
        // The delay of 10 s is far longer than the test, so the future can end only by being
        // cancelled.
        return component<Show>(ShowProps{shown, [&] { return component<WithFuture>(FutureProps{log, 10s, result}); }});
      },
      10, 1);
  EXPECT_EQ(log->started, 1);
  shown.set(false);  // a detached state: the frame is drawn by hand
  term.draw();
  // Gives the cancelled coroutine the chance to resume and run its catch block before the counters
  // are read.
  term.settle();
  EXPECT_EQ(log->cancelled, 1);
  EXPECT_EQ(log->finished, 0);
  EXPECT_EQ(result.get(), "waiting");
}

struct EffectProps {
  std::shared_ptr<FutureLog> log;
  State<int> dep;
};

Element WithEffect(Hooks& hooks, EffectProps props) {
  int dep = props.dep.get();
  // The hash of the dependency decides whether the running future is kept. The closure captures
  // the value as it was in this render, so a run keeps the value it started with.
  ui::use_async_effect(hooks, hash_of(dep), [log = props.log, dep]() -> rt::Awaitable<void> {
    // Records the plain value, so the expected runs read as 1 and 2.
    log->runs.push_back(static_cast<std::uint64_t>(dep));
    co_await wait_then_finish(log, 10s);
  });
  return Element{};
}

// Redrawing with the same value keeps the run that is waiting. Changing 1 to 2 cancels that run
// and starts a second, and setting 2 again does neither.
TEST(AsyncEffect, ANewHashCancelsTheRunningFutureAndStartsAnother) {
  auto log = std::make_shared<FutureLog>();
  auto dep = State<int>::detached(1);
  HeadlessTerminal term([&] { return component<WithEffect>(EffectProps{log, dep}); }, 5, 1);
  term.draw();
  EXPECT_EQ(log->runs, (std::vector<std::uint64_t>{1}));
  dep.set(2);
  term.draw();
  term.settle();
  EXPECT_EQ(log->runs, (std::vector<std::uint64_t>{1, 2}));
  EXPECT_EQ(log->cancelled, 1);
  dep.set(2);
  term.draw();
  term.settle();
  EXPECT_EQ(log->runs.size(), 2u);
  EXPECT_EQ(log->cancelled, 1);
}

// A future (or with `effect`, an async effect) that fails with `message` after `delay`; on
// cancellation it throws a different error.
struct FailingProps {
  bool effect = false;
  std::chrono::milliseconds delay{};
};

// The two messages differ so that a test can tell a real failure from an error thrown during
// cancellation.
rt::Awaitable<void> fail_after(std::chrono::milliseconds delay) {
  asio::steady_timer timer(co_await asio::this_coro::executor, delay);
  try {
    co_await timer.async_wait(asio::use_awaitable);
  } catch (const asio::system_error&) {
    throw std::runtime_error("failed while cancelled");
  }
  throw std::runtime_error("disk on fire");
}

Element Failing(Hooks& hooks, FailingProps props) {
  auto make = [delay = props.delay]() -> rt::Awaitable<void> { co_await fail_after(delay); };
  if (props.effect) {
    // The constant hash means that redraws never restart the effect.
    ui::use_async_effect(hooks, 1, std::move(make));
  } else {
    ui::use_future(hooks, std::move(make));
  }
  return Element{};
}

TEST(Future, AFailureEndsTheNextUpdateWithItsMessageAndTheComponentsName) {
  // Futures and async effects must report failures in the same way, so both go through the same
  // checks.
  for (bool effect : {false, true}) {
    SCOPED_TRACE(effect ? "async effect" : "future");
    HeadlessTerminal term([&] { return component<Failing>({.effect = effect, .delay = 1ms}); }, 5, 1);
    try {
      // The condition never holds, so the call can end only with the failure or after two seconds.
      // The future fails after 1 ms, which leaves ample room.
      term.run_until([] { return false; }, 2s);
      ADD_FAILURE() << "the failure was swallowed";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("a future of "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Failing failed: disk on fire"), std::string::npos) << e.what();
    }
  }
}

// The removed future turns its cancellation into a runtime_error. Neither settling nor the next
// frame may report that error, because the component was removed on purpose.
TEST(Future, WhatACancelledFutureThrowsIsNotAFailure) {
  auto shown = State<bool>::detached(true);
  HeadlessTerminal term(
      [&] { return component<Show>(ShowProps{shown, [] { return component<Failing>({.delay = 10s}); }}); }, 5, 1);
  shown.set(false);
  term.draw();
  EXPECT_TRUE(term.settle());
  EXPECT_NO_THROW(term.draw());
}

// Registers a removal handler that records the render it was made in.
struct RemovalProps {
  State<int> render;
  std::vector<std::string>* log;
  std::string name;
  // Adds one child with the same kind of handler, so the order between parent and child can be
  // observed.
  bool with_child = false;
};

Element WithRemoval(Hooks& hooks, RemovalProps props) {
  int render = props.render.get();
  // Registered again in each render with that render's number, so the number in the log tells
  // which registration was kept.
  hooks.use_on_unmount([log = props.log, name = props.name, render] {
    log->push_back(name + "@" + std::to_string(render));
  });
  if (!props.with_child) return Element{};
  // The child gets false for with_child, which ends the recursion after one level.
  return component<WithRemoval>(RemovalProps{props.render, props.log, props.name + ".child", false});
}

TEST(RemovalHook, RunsOnceWithTheLastRendersHandlerChildrenFirst) {
  auto render = State<int>::detached(1);
  auto shown = State<bool>::detached(true);
  // Declared outside the block because the handlers write to it, possibly while the terminal is
  // being destroyed.
  std::vector<std::string> log;
  {
    HeadlessTerminal term(
        [&] {
          return component<Show>(
              ShowProps{shown, [&] { return component<WithRemoval>(RemovalProps{render, &log, "page", true}); }});
        },
        5, 1);
    render.set(2);
    term.draw();
    render.set(3);
    term.draw();
    EXPECT_TRUE(log.empty());
    shown.set(false);
    term.draw();
    // Only the handlers of the third render run, and the child's entry comes before its parent's.
    EXPECT_EQ(log, (std::vector<std::string>{"page.child@3", "page@3"}));
  }
  EXPECT_EQ(log.size(), 2u);  // dropping the tree does not run them again
}

TEST(RemovalHook, RunsWhenTheWholeTreeIsDropped) {
  auto render = State<int>::detached(1);
  std::vector<std::string> log;
  {
    // Nothing hides the component here; the end of the block destroys the terminal, and that alone
    // must run the handler.
    HeadlessTerminal term([&] { return component<WithRemoval>(RemovalProps{render, &log, "app", false}); }, 5, 1);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"app@1"}));
}

struct DrawLogProps {
  std::vector<std::string>* log;
};

Element Decorated(Hooks& hooks, DrawLogProps props) {
  hooks.use_before_draw([log = props.log](Rect area, widgets::Buffer&) {
    log->push_back("before " + std::to_string(area.width) + "x" + std::to_string(area.height));
  });
  // Runs when the content is already in the buffer, so it can read "body" and draw over it. The
  // bar goes into the last column, 8 - 1 = 7.
  hooks.use_after_draw([log = props.log](Rect area, widgets::Buffer& buffer) {
    log->push_back("after, content " + buffer.row_text(area.y).substr(0, 4));
    buffer.set_string(area.right() - 1, area.y, "|", {});
  });
  return label("body");
}

TEST(DrawHooks, RunAroundTheComponentAndItsChildren) {
  std::vector<std::string> log;
  HeadlessTerminal term([&] { return component<Decorated>(DrawLogProps{&log}); }, 8, 2);
  // The area covers the whole 8x2 terminal, and the order shows that the label was drawn between
  // the two hooks.
  EXPECT_EQ(log, (std::vector<std::string>{"before 8x2", "after, content body"}));
  EXPECT_EQ(term.lines()[0], "body   |");
}

struct FrameProps {
  State<bool> cursor;
  Rect* previous;
  Size* size;
};

// Copies what the hooks report during the render out through the pointers, so the test sees the
// values that render was given.
Element FrameInfo(Hooks& hooks, FrameProps props) {
  *props.previous = hooks.use_previous_area();
  *props.size = hooks.use_terminal_size();
  // The request holds for the current frame only, so a component that wants to keep the cursor
  // must ask again in each render.
  if (props.cursor.get()) hooks.request_cursor(3, 1);
  return Element{};
}

TEST(FrameHooks, CursorPreviousAreaAndTerminalSize) {
  auto cursor = State<bool>::detached(true);
  Rect previous;
  Size size;
  HeadlessTerminal term([&] { return component<FrameInfo>(FrameProps{cursor, &previous, &size}); }, 20, 4);
  EXPECT_EQ(previous, (Rect{0, 0, 0, 0}));  // before the first frame
  EXPECT_EQ(term.cursor(), (CursorPosition{3, 1}));
  EXPECT_EQ(size, (Size{20, 4}));
  cursor.set(false);
  // Resizing draws a new frame, so no draw call is needed. During that render the previous area is
  // still the 20x4 of the first frame, while the terminal size is already the new one.
  term.resize(30, 5);
  EXPECT_FALSE(term.cursor().has_value());  // asked for in one frame only
  EXPECT_EQ(size, (Size{30, 5}));
  EXPECT_EQ(previous, (Rect{0, 0, 20, 4}));
}

Element Quitter(Hooks& hooks) {
  ExitHandle exit = hooks.use_exit();
  // Looks at the character only and keeps no state; the exit handle carries the request to the
  // terminal.
  hooks.use_events([exit](const term::Event& e) {
    if (const auto* key = term::as_key(e); key && key->is_char('q')) exit.request();
  });
  return Element{};
}

TEST(ExitRequest, IsRaisedByAComponentAndCtrlCReachesNoComponent) {
  HeadlessTerminal term([] { return component<Quitter>(); }, 5, 1);
  EXPECT_FALSE(term.exit_requested());
  // Ctrl-C is recorded separately from an exit request. The `q` sent afterwards still reaches the
  // component, so receiving Ctrl-C does not stop dispatch.
  term.send(testing::key_press('c', term::KeyModifiers::CONTROL));
  EXPECT_TRUE(term.ctrl_c_received());
  term.send(testing::key_press('q'));
  EXPECT_TRUE(term.exit_requested());
}

// Control must be the only modifier and the event must be a press. Adding Shift or Alt, leaving
// Control out, or sending a repeat makes it an ordinary key.
TEST(CtrlC, OnlyThePlainControlPressCounts) {
  using term::KeyModifiers;
  EXPECT_TRUE(is_ctrl_c(testing::key_press('c', KeyModifiers::CONTROL)));
  EXPECT_FALSE(is_ctrl_c(testing::key_press('c', KeyModifiers::CONTROL | KeyModifiers::SHIFT)));
  EXPECT_FALSE(is_ctrl_c(testing::key_press('c', KeyModifiers::CONTROL | KeyModifiers::ALT)));
  EXPECT_FALSE(is_ctrl_c(testing::key_press('c')));
  EXPECT_FALSE(is_ctrl_c(term::Event(term::KeyEvent{term::KeyCode::Char('c'), KeyModifiers::CONTROL, term::KeyEventKind::Repeat})));
}

}  // namespace
}  // namespace scrivly::ui
