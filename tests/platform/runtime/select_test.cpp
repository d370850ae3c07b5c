/*
 * Races small awaitables through select and checks which one wins and what becomes of the rest.
 * The racing coroutines name their branches first and move them into select, whose variant holds
 * the winner's value at the index of its argument. The tests drive them from a plain thread, with
 * block_on or with spawn and a join.
 */
#include "platform/runtime/select.h"

#include "platform/runtime/cancellation_token.h"
#include "platform/runtime/runtime_testing.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

namespace scrivly::rt {
namespace {

using namespace testing;

Awaitable<int> ready_int(int value) { co_return value; }
Awaitable<std::string> ready_text(std::string text) { co_return text; }

// Returns 0 for the token's wait and 1 for the ready int. The choice is open only if the token was
// cancelled beforehand.
Awaitable<std::size_t> pick_between_ready_branches(CancellationToken cancelled) {
  auto wait = cancelled.cancelled();
  auto ready = ready_int(1);
  auto which = co_await select(std::move(wait), std::move(ready));
  co_return which.index();
}

TEST(Select, PicksAtRandomAmongReadyBranches) {
  CancellationToken cancelled;
  cancelled.cancel();
  std::array<int, 2> wins{};
  // Stops once both have won. With an even choice, 200 runs going one way have odds of about 1 in
  // 2^199.
  for (int run = 0; run < 200 && (wins[0] == 0 || wins[1] == 0); ++run)
    ++wins[block_on(pick_between_ready_branches(cancelled))];
  EXPECT_GT(wins[0], 0);
  EXPECT_GT(wins[1], 0);
}

Awaitable<std::variant<Unit, std::string, int>> first_of_three() {
  auto slow = sleep(30s);
  auto text = ready_text("quick");
  // The token is a parameter, not a capture: parameters are kept in the coroutine frame, while the
  // lambda dies with this statement.
  auto never = [](CancellationToken t) -> Awaitable<int> {
    co_await t.cancelled();
    co_return 0;
  }(CancellationToken());
  co_return co_await select(std::move(slow), std::move(text), std::move(never));
}

TEST(Select, GivesTheWinnersValueAndCancelsTheOthers) {
  const auto start = Clock::now();
  auto result = block_on(first_of_three());
  EXPECT_LT(seconds_since(start), 5.0);  // the 30 s sleep was cancelled, not awaited
  ASSERT_EQ(result.index(), 1u);
  EXPECT_EQ(std::get<1>(result), "quick");
}

Awaitable<int> fail_soon() {
  co_await sleep(1ms);
  throw std::runtime_error("broken branch");
}

Awaitable<void> failing_select() {
  auto failing = fail_soon();
  auto slow = sleep(30s);
  co_await select(std::move(failing), std::move(slow));
}

TEST(Select, RethrowsTheWinnersException) { EXPECT_THROW(block_on(failing_select()), std::runtime_error); }

Awaitable<void> select_of_sleeps() {
  auto a = sleep(30s);
  auto b = sleep(30s);
  co_await select(std::move(a), std::move(b));
}

TEST(Select, IsCancelledWithItsTask) {
  auto handle = spawn(select_of_sleeps());
  // Gives the task time to reach its select, so that the abort meets two pending sleeps.
  std::this_thread::sleep_for(10ms);
  handle.abort();
  auto result = [](JoinHandle<void> h) -> Awaitable<TaskResult<void>> { co_return co_await h.join(); };
  auto outcome = block_on(result(std::move(handle)));
  ASSERT_FALSE(outcome.ok());
  EXPECT_TRUE(outcome.error().is_cancelled());
}

}  // namespace
}  // namespace scrivly::rt
