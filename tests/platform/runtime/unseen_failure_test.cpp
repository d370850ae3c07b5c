// Failures nobody waits for end the process through std::terminate, with their text.

#include "platform/runtime/runtime.h"
#include "platform/runtime/task.h"
#include "platform/runtime/time.h"

#include <gtest/gtest.h>

#include <asio/post.hpp>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

namespace scrivly::rt {
namespace {

using namespace std::chrono_literals;

Awaitable<void> fail_with(const char* message) {
  co_await sleep(1ms);
  throw std::runtime_error(message);
}

Awaitable<void> wait_for_abort() { co_await sleep(1h); }

TEST(UnseenFailureDeathTest, AHandlerThatThrowsEndsTheProcessWithItsMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        asio::post(Runtime::shared().executor(), [] { throw std::runtime_error("handler went wrong"); });
        std::this_thread::sleep_for(1h);
      },
      "handler went wrong");
}

TEST(UnseenFailureDeathTest, ADetachedTaskThatPanicsEndsTheProcessWithItsMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        { auto dropped = spawn(fail_with("detached went wrong")); }
        std::this_thread::sleep_for(1h);
      },
      "a task nobody waits for failed: task [0-9]+ panicked with message \"detached went wrong\"");
}

TEST(UnseenFailure, AnAbortedDetachedTaskIsNoFailure) {
  std::promise<void> ended;
  auto watched = spawn_with_callback(wait_for_abort(), [&](TaskResult<void> result) {
    EXPECT_TRUE(!result.ok() && result.error().is_cancelled());
    ended.set_value();
  });
  AbortHandle abort = spawn(wait_for_abort()).abort_handle();  // the handle itself is dropped
  abort.abort();
  watched.abort();
  ended.get_future().wait();
  // The detached task ended cancelled on its strand; a process still running here is the proof.
  auto probe = spawn(sleep(1ms));
  EXPECT_TRUE(block_on(probe.join()).ok());
}

}  // namespace
}  // namespace scrivly::rt
