/*
 * Checks the coroutine semaphore, mutex and read-write lock, above all who gets in, in what order,
 * and what a waiter in line holds back. The semaphore tests queue tasks one by one, then add
 * permits or abort a waiter and read a shared log to see who got through. The lock tests mostly
 * probe with try calls from the test thread while guards are held. State shared with spawned tasks
 * sits behind shared_ptr, and progress is polled with eventually.
 */
#include "platform/runtime/semaphore.h"

#include "platform/runtime/mutex.h"
#include "platform/runtime/runtime_testing.h"
#include "platform/runtime/rw_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace scrivly::rt {
namespace {

using namespace testing;

// Records the order in which waiters were served.
struct ServiceLog {
  // Guards order, which tasks append to while the test thread polls it.
  std::mutex mutex;
  std::vector<int> order;
  void add(int who) {
    std::lock_guard lock(mutex);
    order.push_back(who);
  }
  std::vector<int> snapshot() {
    std::lock_guard lock(mutex);
    return order;
  }
};

Awaitable<void> acquire_and_log(std::shared_ptr<Semaphore> semaphore, std::size_t count, int who,
                                std::shared_ptr<ServiceLog> log) {
  SemaphorePermit permit = co_await semaphore->acquire(count);
  // Keeps the permits taken, so a served waiter does not pass them on to the next one; each waiter
  // has to be paid for by the test. The log entry comes last, so whoever is logged has already
  // used up its permits.
  permit.forget();
  log->add(who);
}

// Spawns one waiter after another, each only once the previous one is in line.
std::vector<JoinHandle<void>> line_up(const std::shared_ptr<Semaphore>& semaphore, const std::vector<std::size_t>& counts,
                                      const std::shared_ptr<ServiceLog>& log) {
  std::vector<JoinHandle<void>> waiters;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    waiters.push_back(spawn(acquire_and_log(semaphore, counts[i], static_cast<int>(i), log)));
    // The count reaches i + 1 only if no waiter is served meanwhile, so the semaphore must start
    // with too few permits for the first request.
    EXPECT_TRUE(eventually([&] { return semaphore->waiter_count() == i + 1; }));
  }
  return waiters;
}

TEST(Semaphore, ServesWaitersInArrivalOrder) {
  auto semaphore = std::make_shared<Semaphore>(0);
  auto log = std::make_shared<ServiceLog>();
  auto waiters = line_up(semaphore, std::vector<std::size_t>(8, 1), log);
  for (int served = 1; served <= 8; ++served) {
    semaphore->add_permits(1);
    // Waiting for the log before adding the next permit makes its order the order of service, not
    // that of two resumed tasks racing to write.
    ASSERT_TRUE(eventually([&] { return log->snapshot().size() == static_cast<std::size_t>(served); }));
  }
  EXPECT_EQ(log->snapshot(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(Semaphore, LargeRequestAtTheFrontHoldsBackSmallerOnes) {
  auto semaphore = std::make_shared<Semaphore>(1);
  auto log = std::make_shared<ServiceLog>();
  auto waiters = line_up(semaphore, {3, 1}, log);
  EXPECT_FALSE(semaphore->try_acquire(1).has_value());  // no overtaking the line either
  // Now 2 permits are free. The front waiter needs 3, and the second, who needs 1, must still wait
  // behind it.
  semaphore->add_permits(1);
  // That nothing happens cannot be polled for, so this leaves a wrongly served waiter time to show
  // up in the log.
  std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(log->snapshot().empty());
  // Makes 1 + 1 + 2 = 4 permits, exactly the 3 + 1 requested, so none are left over.
  semaphore->add_permits(2);
  ASSERT_TRUE(eventually([&] { return log->snapshot().size() == 2; }));  // both served at once
  EXPECT_EQ(semaphore->available_permits(), 0u);
}

TEST(Semaphore, CancelledWaiterConsumesNothing) {
  auto semaphore = std::make_shared<Semaphore>(0);
  auto log = std::make_shared<ServiceLog>();
  auto waiters = line_up(semaphore, {1, 1}, log);
  waiters[0].abort();
  ASSERT_TRUE(eventually([&] { return waiters[0].is_finished(); }));
  EXPECT_EQ(semaphore->waiter_count(), 1u);
  semaphore->add_permits(2);
  ASSERT_TRUE(eventually([&] { return log->snapshot().size() == 1; }));
  EXPECT_EQ(log->snapshot(), std::vector<int>{1});
  // Of the 2 permits added, waiter 1 took one. A claim left behind by the aborted waiter would
  // make this 0.
  EXPECT_EQ(semaphore->available_permits(), 1u);
}

TEST(Semaphore, CancellingTheFrontWaiterLetsTheNextOneIn) {
  auto semaphore = std::make_shared<Semaphore>(1);
  auto log = std::make_shared<ServiceLog>();
  auto waiters = line_up(semaphore, {5, 1}, log);
  // No permits are added here: the single one was enough for waiter 1 all along, and only the
  // request for 5 blocked it. Removing the front waiter must therefore serve the line again by
  // itself.
  waiters[0].abort();
  ASSERT_TRUE(eventually([&] { return log->snapshot().size() == 1; }));
  EXPECT_EQ(log->snapshot(), std::vector<int>{1});
}

TEST(Semaphore, PermitsReturnOnDropAndStayTakenWhenForgotten) {
  Semaphore semaphore(3);
  {
    auto permit = semaphore.try_acquire(2);
    ASSERT_TRUE(permit.has_value());
    EXPECT_EQ(semaphore.available_permits(), 1u);
  }
  EXPECT_EQ(semaphore.available_permits(), 3u);
  auto kept = semaphore.try_acquire(2);
  kept->forget();
  // Destroys a permit that was forgotten, so nothing comes back: 3 - 2 leaves 1.
  kept.reset();
  EXPECT_EQ(semaphore.available_permits(), 1u);
  EXPECT_FALSE(semaphore.try_acquire(2).has_value());
}

// Many tasks bump a counter inside the lock, yielding while they hold it.
Awaitable<void> bump(std::shared_ptr<Mutex<int>> counter, std::shared_ptr<std::atomic<int>> inside,
                     std::shared_ptr<std::atomic<int>> overlaps) {
  for (int i = 0; i < 20; ++i) {
    auto guard = co_await counter->lock();
    // A count other than zero before the increment means another task is inside the lock.
    if (inside->fetch_add(1) != 0) overlaps->fetch_add(1);
    // Reading, sleeping and then writing is deliberate: a second task let in during the sleep
    // would read the same number, and one increment would be lost.
    const int before = *guard;
    co_await sleep(0ms);
    *guard = before + 1;
    inside->fetch_sub(1);
  }
}

TEST(Mutex, ExcludesUnderContention) {
  auto counter = std::make_shared<Mutex<int>>(0);
  auto inside = std::make_shared<std::atomic<int>>(0);
  auto overlaps = std::make_shared<std::atomic<int>>(0);
  std::vector<JoinHandle<void>> tasks;
  for (int t = 0; t < 8; ++t) tasks.push_back(spawn(bump(counter, inside, overlaps)));
  ASSERT_TRUE(eventually([&] {
    for (auto& task : tasks)
      if (!task.is_finished()) return false;
    return true;
  }, 10s));
  EXPECT_EQ(overlaps->load(), 0);
  // 8 tasks of 20 rounds each. The first star opens the result, the second reads through the
  // guard.
  EXPECT_EQ(**counter->try_lock(), 160);
}

TEST(Mutex, TryLockFailsWhileLocked) {
  Mutex<std::string> text("a");
  auto held = text.try_lock();
  ASSERT_TRUE(held.ok());
  auto second = text.try_lock();
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.error().display(), "operation would block");
  EXPECT_EQ(second.error().debug(), "TryLockError(())");
  // Releases the lock while the guard object lives on, so the next try_lock depends on unlock and
  // not on a destructor.
  held.value().unlock();
  EXPECT_TRUE(text.try_lock().ok());
}

TEST(RwLock, ReadersShareWritersExclude) {
  RwLock<int> lock(5);
  auto first = lock.try_read();
  auto second = lock.try_read();
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_EQ(**first, 5);
  EXPECT_FALSE(lock.try_write().ok());
  // Overwriting the result with an error destroys the guard in it, which gives the read lock back
  // before the end of the scope. Both readers must go before the writer can enter.
  first = err(TryLockError{});
  second = err(TryLockError{});
  auto writer = lock.try_write();
  ASSERT_TRUE(writer.ok());
  **writer = 6;
  EXPECT_FALSE(lock.try_read().ok());
}

Awaitable<void> write_value(std::shared_ptr<RwLock<int>> lock, int value) {
  auto guard = co_await lock->write();
  *guard = value;
}

TEST(RwLock, WaitingWriterHoldsBackLaterReaders) {
  auto lock = std::make_shared<RwLock<int>>(0);
  auto reader = lock->try_read();
  ASSERT_TRUE(reader.ok());
  auto writer = spawn(write_value(lock, 1));
  // Time for the writer to get in line behind the reader that is still held.
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(lock->try_read().ok());  // the writer is first in line
  reader = err(TryLockError{});
  ASSERT_TRUE(eventually([&] { return writer.is_finished(); }));
  EXPECT_EQ(**lock->try_read(), 1);
}

}  // namespace
}  // namespace scrivly::rt
