/*
 * Pins down what a spawned task reports when it returns, throws, is aborted or loses its handle.
 * Short sleeping coroutines serve as task bodies. The join helpers take over a handle and turn the
 * task's end into a TaskResult, which block_on brings back to the test thread. Moving the handle
 * into a join gives it up, so tests that need the task's id read it first; others watch shared
 * flags instead of joining.
 */
#include "platform/runtime/task.h"

#include "platform/runtime/runtime_testing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

namespace scrivly::rt {
namespace {

using namespace testing;

Awaitable<int> answer_after(Clock::duration delay) {
  co_await sleep(delay);
  co_return 42;
}

// The sleep makes the exception leave a resumed coroutine rather than its first run. The pointer
// must not be null, as std::rethrow_exception requires.
Awaitable<void> throw_after_sleep(std::exception_ptr exception) {
  co_await sleep(1ms);
  std::rethrow_exception(exception);
}

// Owns the handle in its frame for as long as the join lasts. Unlike join_value it hands an error
// back as a value, so tests can inspect it.
Awaitable<TaskResult<int>> join_int(JoinHandle<int> handle) {
  auto result = co_await handle.join();
  co_return result;
}

Awaitable<TaskResult<void>> join_void(JoinHandle<void> handle) {
  auto result = co_await handle.join();
  co_return result;
}

TEST(Task, JoinGivesTheValue) {
  auto result = block_on(join_int(spawn(answer_after(1ms))));
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(*result, 42);
}

TEST(Task, AbortCancelsASleepingTaskPromptly) {
  auto handle = spawn(answer_after(30s));
  const std::uint64_t id = handle.id();
  const auto start = Clock::now();
  handle.abort();
  auto result = block_on(join_int(std::move(handle)));
  // Far below the 30 s sleep, yet loose enough for a slow machine.
  EXPECT_LT(seconds_since(start), 5.0);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), TaskError::cancelled(id));
  EXPECT_EQ(result.error().display(), "task " + std::to_string(id) + " was cancelled");
}

TEST(Task, AbortAfterCompletionKeepsTheValue) {
  auto handle = spawn(answer_after(0ms));
  ASSERT_TRUE(eventually([&] { return handle.is_finished(); }));
  // The task has already finished, so this abort comes too late to replace its value.
  handle.abort();
  auto result = block_on(join_int(std::move(handle)));
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(*result, 42);
}

TEST(Task, EscapingExceptionsArePanics) {
  struct Case {
    std::exception_ptr thrown;
    // Empty when the thrown object has no text to give: a std::exception has its what(), a
    // std::string is its own text, the int 42 has neither.
    std::optional<std::string> message;
  };
  const Case cases[] = {
      {std::make_exception_ptr(std::runtime_error("disk on fire")), "disk on fire"},
      {std::make_exception_ptr(std::string("plain text")), "plain text"},
      {std::make_exception_ptr(42), std::nullopt},
  };
  for (const Case& c : cases) {
    auto handle = spawn(throw_after_sleep(c.thrown));
    const std::uint64_t id = handle.id();
    auto result = block_on(join_void(std::move(handle)));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), TaskError::panicked(id, c.message));
  }
}

// Asio reports an aborted operation with this same error, so the exception alone cannot decide
// between cancelled and panicked.
TEST(Task, CancellationThrownWithoutAbortIsAPanic) {
  // Only abort() makes a task "cancelled"; an aborted wait the task did not ask for is a fault.
  auto handle = spawn(throw_after_sleep(std::make_exception_ptr(asio::system_error(asio::error::operation_aborted))));
  auto result = block_on(join_void(std::move(handle)));
  ASSERT_FALSE(result.ok());
  EXPECT_TRUE(result.error().is_panic());
}

TEST(TaskError, DisplayAndDebugTexts) {
  struct Case {
    TaskError error;
    std::string display;
    std::string debug;
  };
  // The message of task 9 holds real quotes, a backslash and a line break. Both texts show them
  // escaped, and the literals here escape that once more. Without a message, display drops that
  // part and debug prints two dots.
  const Case cases[] = {
      {TaskError::cancelled(7), "task 7 was cancelled", "Cancelled(Id(7))"},
      {TaskError::panicked(8, "boom"), "task 8 panicked with message \"boom\"", "Panic(Id(8), \"boom\")"},
      {TaskError::panicked(9, "say \"hi\"\\\n"), "task 9 panicked with message \"say \\\"hi\\\"\\\\\\n\"",
       "Panic(Id(9), \"say \\\"hi\\\"\\\\\\n\")"},
      {TaskError::panicked(10, std::nullopt), "task 10 panicked", "Panic(Id(10), ..)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.error.display(), c.display);
    EXPECT_EQ(c.error.debug(), c.debug);
  }
}

// Compares only the order, so the test does not depend on how many tasks were spawned before it.
TEST(Task, IdsAreDistinctAndIncreasing) {
  auto first = spawn(answer_after(0ms));
  auto second = spawn(answer_after(0ms));
  EXPECT_GT(first.id(), 0u);
  EXPECT_GT(second.id(), first.id());
}

TEST(Task, DroppedHandleDetachesTheTask) {
  // Shared with the coroutine's frame, so the flag outlives whichever of test and task ends first.
  auto finished = std::make_shared<std::atomic<bool>>(false);
  auto body = [](std::shared_ptr<std::atomic<bool>> flag) -> Awaitable<void> {
    co_await sleep(5ms);
    flag->store(true);
  };
  { auto dropped = spawn(body(finished)); }
  EXPECT_TRUE(eventually([&] { return finished->load(); }));
}

TEST(Task, SpawnWithCallbackReportsTheResultOnce) {
  auto calls = std::make_shared<std::atomic<int>>(0);
  auto value = std::make_shared<std::atomic<int>>(0);
  auto handle = spawn_with_callback(answer_after(1ms), [calls, value](TaskResult<int> result) {
    // Stored before the call is counted, so a test that sees calls at 1 also sees the value. A
    // failure would show as -1.
    value->store(result.ok() ? *result : -1);
    calls->fetch_add(1);
  });
  ASSERT_TRUE(eventually([&] { return calls->load() == 1; }));
  EXPECT_EQ(value->load(), 42);
  // Not polled: the task must already count as finished once its callback has run.
  EXPECT_TRUE(handle.is_finished());
}

TEST(Task, SpawnWithCallbackReportsAbort) {
  auto error = std::make_shared<std::optional<TaskError>>();
  auto done = std::make_shared<std::atomic<bool>>(false);
  auto handle = spawn_with_callback(answer_after(30s), [error, done](TaskResult<int> result) {
    // The optional is not atomic. Writing it before done is set, and reading it only after done is
    // seen, keeps the two threads apart.
    if (!result.ok()) *error = result.error();
    done->store(true);
  });
  handle.abort();
  ASSERT_TRUE(eventually([&] { return done->load(); }));
  EXPECT_EQ(*error, TaskError::cancelled(handle.id()));
}

// Where a join would wrap the exception in a TaskError, block_on lets it through with its own
// type.
TEST(Task, BlockOnRethrowsTheOriginalException) {
  EXPECT_THROW(block_on(throw_after_sleep(std::make_exception_ptr(std::logic_error("bad")))), std::logic_error);
}

}  // namespace
}  // namespace scrivly::rt
