/*
 * Tests that TerminationWatch holds a termination signal back from the host's own handler, wakes a
 * waiting coroutine, and leaves the signal to be passed on later. HostHandler plays the host and
 * must be installed before the watch starts, so that the watch finds it in place. Signals are
 * raised for real in the test process.
 */
#include "platform/fullscreen/termination_signal.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>

#include <atomic>
#include <chrono>

namespace scrivly::fullscreen {
namespace {

std::atomic<int> g_host_handler_calls{0};
void host_handler(int) { g_host_handler_calls.fetch_add(1); }

// A handler of the host's for `signal` while the test runs; the one before comes back after.
class HostHandler {
 public:
  // Also takes SIG_IGN as the handler, which the ignored-signal test relies on.
  HostHandler(int signal, void (*handler)(int)) : signal_(signal) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, &before_);
  }
  ~HostHandler() { ::sigaction(signal_, &before_, nullptr); }

 private:
  int signal_;
  struct sigaction before_ {};
};

TEST(TerminationWatch, ASignalWakesTheWaitAndIsPassedOnToTheHostAfterwards) {
  for (int signal : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(signal);
    HostHandler host(signal, host_handler);
    g_host_handler_calls = 0;
    asio::io_context io;
    bool woken = false;
    {
      auto watch = TerminationWatch::start(io.get_executor());
      ASSERT_TRUE(watch.ok());
      asio::co_spawn(io, (*watch)->wait(), [&](std::exception_ptr) { woken = true; });
      // Gives the coroutine time to start waiting and shows that it does not finish without a
      // signal.
      io.run_for(std::chrono::milliseconds(20));
      EXPECT_FALSE(woken);
      ::raise(signal);
      io.run_for(std::chrono::seconds(2));
      EXPECT_TRUE(woken);
      EXPECT_EQ(TerminationWatch::received(), signal);
      EXPECT_EQ(g_host_handler_calls, 0) << "held back until the state is saved";
      ::raise(signal == SIGHUP ? SIGTERM : SIGHUP);  // a second one changes nothing
      // The host handler covers just the first signal, so the watch has to catch the second. With
      // SIGHUP first and SIGTERM second, received() still gives SIGHUP.
      EXPECT_EQ(TerminationWatch::received(), signal);
    }
    // Called after the inner block has destroyed the watch; the host's handler then runs exactly
    // once.
    pass_on_signal(signal);
    EXPECT_EQ(g_host_handler_calls, 1);
  }
}

TEST(TerminationWatch, AnIgnoredSignalStaysIgnored) {
  HostHandler ignored(SIGHUP, SIG_IGN);
  asio::io_context io;
  auto watch = TerminationWatch::start(io.get_executor());
  ASSERT_TRUE(watch.ok());
  ::raise(SIGHUP);
  EXPECT_EQ(TerminationWatch::received(), 0);
  struct sigaction now {};
  ::sigaction(SIGHUP, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
}

}  // namespace
}  // namespace scrivly::fullscreen
