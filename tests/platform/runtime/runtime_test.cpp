/*
 * Checks the shared runtime: how its worker count is chosen, where tasks and blocking work run,
 * and how it behaves at process exit. Coroutines run on worker threads, while spawn_blocking moves
 * a callable off them and brings its result or exception back to the awaiting task. Cancelling
 * that task does not stop the callable, which runs on to its end.
 */
#include "platform/runtime/runtime.h"

#include "platform/runtime/blocking.h"
#include "platform/runtime/runtime_testing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

namespace scrivly::rt {
namespace {

using namespace testing;

TEST(WorkerCount, TakesOnlyPositiveIntegers) {
  struct Case {
    std::optional<std::string_view> variable;
    std::size_t expected;
  };
  // With a fallback of 6, a value counts only if the whole string is digits and the number is
  // positive and fits. So "16" gives 16, while "+2", " 2", "2x" and the overflowing last entry
  // give 6.
  const Case cases[] = {
      {std::nullopt, 6}, {"", 6},    {"3", 3},     {"16", 16}, {"0", 6},   {"-2", 6},
      {"+2", 6},         {" 2", 6},  {"2 ", 6},    {"2x", 6},  {"abc", 6}, {"99999999999999999999999", 6},
  };
  for (const Case& c : cases) EXPECT_EQ(worker_count_from(c.variable, 6), c.expected) << c.variable.value_or("<unset>");
  // A fallback of 0 is raised to 1, so there is at least one worker.
  EXPECT_EQ(worker_count_from(std::nullopt, 0), 1u);
}

TEST(Runtime, IsOneSharedInstanceWithWorkers) {
  EXPECT_EQ(&Runtime::shared(), &Runtime::shared());
  EXPECT_GE(Runtime::shared().worker_count(), 1u);
  EXPECT_FALSE(Runtime::shared().on_worker_thread());
}

Awaitable<bool> runs_on_worker() { co_return Runtime::shared().on_worker_thread(); }

TEST(Runtime, TasksRunOnWorkers) { EXPECT_TRUE(block_on(runs_on_worker())); }

Awaitable<bool> blocking_work_runs_off_the_workers() {
  auto work = [] { return Runtime::shared().on_worker_thread(); };
  const bool on_worker = co_await spawn_blocking(work);
  co_return !on_worker;
}

TEST(SpawnBlocking, RunsOnTheBlockingPool) { EXPECT_TRUE(block_on(blocking_work_runs_off_the_workers())); }

Awaitable<void> blocking_work_that_throws() {
  // The return type is spelled out because a body that only throws would be deduced as void.
  auto work = []() -> int { throw std::out_of_range("no such chapter"); };
  co_await spawn_blocking(work);
}

TEST(SpawnBlocking, RethrowsTheWorksException) { EXPECT_THROW(block_on(blocking_work_that_throws()), std::out_of_range); }

TEST(SpawnBlocking, CancelledWaiterLeavesTheWorkToFinish) {
  auto release = std::make_shared<std::atomic<bool>>(false);
  auto finished = std::make_shared<std::atomic<bool>>(false);
  auto waiter = [](std::shared_ptr<std::atomic<bool>> release, std::shared_ptr<std::atomic<bool>> finished) -> Awaitable<void> {
    // The closure holds its own shared pointers, since it goes on running after the cancelled
    // coroutine's frame and parameters are gone.
    auto work = [release, finished] {
      while (!release->load()) std::this_thread::sleep_for(1ms);
      finished->store(true);
    };
    co_await spawn_blocking(work);
  };
  auto handle = spawn(waiter(release, finished));
  handle.abort();
  ASSERT_TRUE(eventually([&] { return handle.is_finished(); }));
  // The work cannot finish before release is set, so the waiter must have ended without waiting
  // for it.
  EXPECT_FALSE(finished->load());
  release->store(true);
  EXPECT_TRUE(eventually([&] { return finished->load(); }));
}

// Tasks cancelled just before the process exits still run their error paths on the workers
// while exit destroys static objects; those paths use Asio's error categories.
TEST(RuntimeDeathTest, ExitWhileCancelledTasksFinishIsClean) {
  // The threadsafe style runs the test binary afresh for the child. A plain fork would copy only
  // the calling thread, leaving a runtime started by earlier tests without its workers.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::vector<JoinHandle<void>> sleepers;
        for (int i = 0; i < 5000; ++i) sleepers.push_back(spawn(sleep(std::chrono::hours(1))));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // all of them asleep
        for (auto& sleeper : sleepers) sleeper.abort();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace scrivly::rt
