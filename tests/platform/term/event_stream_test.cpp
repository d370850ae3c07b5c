/*
 * Checks an event stream against a real pseudo-terminal: bytes written to the master side must
 * come back as decoded events from the stream opened on the slave side. Tests that await something
 * hand their coroutine to run_coroutine, which drives it on its own io_context, and next_text
 * turns the outcome into one string to compare. The resize test also installs a process-wide
 * SIGWINCH handler and checks that the stream shares the signal and then gives it back.
 */
#include "platform/term/event_stream.h"

#include <signal.h>
#include <sys/ioctl.h>

#include <asio/co_spawn.hpp>
#include <asio/experimental/awaitable_operators.hpp>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "pty_fixture.h"

namespace scrivly::term {
namespace {

using namespace asio::experimental::awaitable_operators;
using namespace std::chrono_literals;

// Runs `body` as a coroutine on a private io_context until it ends (or a time limit passes).
void run_coroutine(std::function<asio::awaitable<void>()> body) {
  asio::io_context context;
  // Becomes true only after the body returns normally, so a body still suspended when run_for
  // gives up fails the test instead of hanging it. An exception skips it too, and the completion
  // handler rethrows it out of run_for.
  bool finished = false;
  asio::co_spawn(context, [&]() -> asio::awaitable<void> {
    co_await body();
    finished = true;
  }, [](std::exception_ptr e) { if (e) std::rethrow_exception(e); });
  context.run_for(5s);
  EXPECT_TRUE(finished) << "the coroutine did not finish in time";
}

// Folds a failure into the same string as an event, so a mismatch prints its cause. The hang-up
// test relies on the "error: " prefix.
std::string next_text(Result<Event, IoError> event) {
  if (!event.ok()) return "error: " + event.error().display();
  return debug_text(*event);
}

asio::awaitable<void> sleep_for(std::chrono::milliseconds duration) {
  asio::steady_timer timer(co_await asio::this_coro::executor, duration);
  co_await timer.async_wait(asio::use_awaitable);
}

TEST(EventStream, DecodesSeveralKeysFromOneRead) {
  testing::Pty pty;
  // Without raw mode the terminal would hold the bytes until a line ending and turn 0x03 into a
  // signal, so Ctrl+C would not arrive as input.
  pty.make_raw();
  auto stream = EventStream::create(pty.slave, {.watch_resize = false});
  ASSERT_TRUE(stream.ok());
  pty.type("jj\x1b[A\x03");
  std::vector<std::string> got;
  run_coroutine([&]() -> asio::awaitable<void> {
    for (int i = 0; i < 4; ++i) got.push_back(next_text(co_await stream->next()));
  });
  EXPECT_EQ(got, (std::vector<std::string>{"Key(Char(\"j\"), NONE, Press)", "Key(Char(\"j\"), NONE, Press)",
                                           "Key(Up, NONE, Press)", "Key(Char(\"c\"), CONTROL, Press)"}));
}

TEST(EventStream, SleepsUntilInputArrives) {
  testing::Pty pty;
  pty.make_raw();
  auto stream = EventStream::create(pty.slave, {.watch_resize = false});
  ASSERT_TRUE(stream.ok());
  std::string got;
  run_coroutine([&]() -> asio::awaitable<void> {
    auto typist = [&]() -> asio::awaitable<void> {
      co_await sleep_for(100ms);
      pty.type("\xe4\xb8\xad");
    };
    // The && waits for both sides, so the stream is already waiting when the typist writes after
    // 100 ms. The typist yields void, which drops out of the combined result and leaves just the
    // stream's Result.
    auto event = co_await (stream->next() && typist());
    got = next_text(std::move(event));
  });
  EXPECT_EQ(got, "Key(Char(\"中\"), NONE, Press)");
}

TEST(EventStream, AnAbandonedWaitLosesNoInput) {
  testing::Pty pty;
  pty.make_raw();
  auto stream = EventStream::create(pty.slave, {.watch_resize = false});
  ASSERT_TRUE(stream.ok());
  std::vector<std::string> got;
  run_coroutine([&]() -> asio::awaitable<void> {
    for (int round = 0; round < 3; ++round) {
      // The || cancels the side that loses, so each round abandons one wait on the stream. The
      // outcome is a variant in operand order: index 0 is the stream, index 1 the timer.
      auto outcome = co_await (stream->wait_ready() || sleep_for(20ms));
      EXPECT_EQ(outcome.index(), 1u) << "no input yet, the timer wins";
    }
    pty.type("ab");
    // Input and a timer both ready: whichever wins, the input stays for the next take.
    co_await sleep_for(20ms);
    co_await (stream->wait_ready() || sleep_for(0ms));
    // Both keys must still be here, in order, after three cancelled waits and one race that either
    // side could win. wait_ready may report input but must not consume it.
    got.push_back(next_text(co_await stream->next()));
    got.push_back(next_text(co_await stream->next()));
  });
  EXPECT_EQ(got, (std::vector<std::string>{"Key(Char(\"a\"), NONE, Press)", "Key(Char(\"b\"), NONE, Press)"}));
}

TEST(EventStream, TryNextNeverBlocks) {
  testing::Pty pty;
  pty.make_raw();
  auto stream = EventStream::create(pty.slave, {.watch_resize = false});
  ASSERT_TRUE(stream.ok());
  auto nothing = stream->try_next();
  ASSERT_TRUE(nothing.ok());
  EXPECT_FALSE(nothing->has_value());
  pty.type("x");
  auto typed = stream->try_next();
  ASSERT_TRUE(typed.ok() && typed->has_value());
  EXPECT_EQ(debug_text(**typed), "Key(Char(\"x\"), NONE, Press)");
}

TEST(EventStream, LoneEscIsReportedWithoutWaitingForMore) {
  testing::Pty pty;
  pty.make_raw();
  auto stream = EventStream::create(pty.slave, {.watch_resize = false});
  ASSERT_TRUE(stream.ok());
  pty.type("\x1b");
  std::string got;
  run_coroutine([&]() -> asio::awaitable<void> { got = next_text(co_await stream->next()); });
  EXPECT_EQ(got, "Key(Esc, NONE, Press)");
}

std::atomic<int> g_host_handler_calls{0};
void host_handler(int) { g_host_handler_calls.fetch_add(1); }

// The host handler goes in before the stream exists, so the stream has a previous handler to call
// on and to put back when its scope closes.
TEST(EventStream, ResizeIsAnEventAndTheHostHandlerStillRuns) {
  g_host_handler_calls = 0;
  struct sigaction host {};
  host.sa_handler = host_handler;
  sigemptyset(&host.sa_mask);
  struct sigaction original {};
  ASSERT_EQ(::sigaction(SIGWINCH, &host, &original), 0);

  testing::Pty pty;
  winsize size{};
  size.ws_col = 100;
  size.ws_row = 30;
  // The size is set here and the signal is raised later by hand. The signal carries no dimensions,
  // so the expected 100 by 30 has to be read from the terminal.
  ASSERT_EQ(::ioctl(pty.master, TIOCSWINSZ, &size), 0);
  {
    auto stream = EventStream::create(pty.slave);
    ASSERT_TRUE(stream.ok());
    std::string got;
    run_coroutine([&]() -> asio::awaitable<void> {
      auto resizer = [&]() -> asio::awaitable<void> {
        co_await sleep_for(50ms);
        ::raise(SIGWINCH);
      };
      auto event = co_await (stream->next() && resizer());
      got = next_text(std::move(event));
    });
    EXPECT_EQ(got, "Resize(100, 30)");
    EXPECT_EQ(g_host_handler_calls.load(), 1);
  }
  struct sigaction after {};
  ::sigaction(SIGWINCH, nullptr, &after);
  EXPECT_EQ(after.sa_handler, host_handler) << "the host's handler is back once the stream is gone";
  ::sigaction(SIGWINCH, &original, nullptr);
}

TEST(EventStream, HangUpIsAnError) {
  auto pty = std::make_unique<testing::Pty>();
  auto stream = EventStream::create(pty->slave, {.watch_resize = false});
  ASSERT_TRUE(stream.ok());
  ::close(pty->master);
  // Keeps the destructor of Pty from closing the same descriptor number a second time.
  pty->master = -1;
  std::string got;
  run_coroutine([&]() -> asio::awaitable<void> { got = next_text(co_await stream->next()); });
  EXPECT_EQ(got.rfind("error: ", 0), 0u) << got;
}

}  // namespace
}  // namespace scrivly::term
