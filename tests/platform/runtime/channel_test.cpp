/*
 * Exercises the bounded channel and the one-value oneshot from both ends. Values go in through
 * try_send, which reports Full or Closed at once, or through send, which waits for room and
 * returns false if the receiver closes. The receiving side reads until it gets nullopt, which
 * comes when the buffer is empty and the last sender is gone. Tests therefore drop their senders,
 * by moving them into a local of a short scope, before they block on a drain.
 */
#include "platform/runtime/channel.h"

#include "platform/runtime/oneshot.h"
#include "platform/runtime/runtime_testing.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace scrivly::rt {
namespace {

using namespace testing;

// Takes ownership of the receiver and collects values in order up to the first nullopt. A sender
// left alive elsewhere keeps this loop waiting for good.
Awaitable<std::vector<std::string>> drain(Receiver<std::string> receiver) {
  std::vector<std::string> received;
  while (std::optional<std::string> value = co_await receiver.recv()) received.push_back(std::move(*value));
  co_return received;
}

Awaitable<std::vector<int>> drain_ints(Receiver<int> receiver) {
  std::vector<int> received;
  while (std::optional<int> value = co_await receiver.recv()) received.push_back(*value);
  co_return received;
}

Awaitable<bool> join_bool(JoinHandle<bool> handle) { return join_value(std::move(handle)); }

TEST(Channel, TrySendDropsTheValueWhenFull) {
  auto [sender, receiver] = channel<std::string>(2);
  EXPECT_TRUE(sender.try_send("a").ok());
  EXPECT_TRUE(sender.try_send("b").ok());
  auto full = sender.try_send("c");
  ASSERT_FALSE(full.ok());
  EXPECT_EQ(full.error(), TrySendError::Full);
  {
    // The move empties the outer sender, and the local destroys the channel's last sender at the
    // closing brace, which lets drain end after a and b.
    auto moved = std::move(sender);
  }
  EXPECT_EQ(block_on(drain(std::move(receiver))), (std::vector<std::string>{"a", "b"}));
}

TEST(Channel, ReceiveEndsOnlyWhenEverySenderIsGone) {
  auto [sender, receiver] = channel<std::string>(4);
  auto second = sender;
  auto draining = spawn(drain(std::move(receiver)));
  ASSERT_TRUE(sender.try_send("one").ok());
  { auto gone = std::move(sender); }
  // Leaves the drain time to take "one" and wait again; it must not finish, since second still
  // holds the channel open.
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(draining.is_finished());
  ASSERT_TRUE(second.try_send("two").ok());
  { auto gone = std::move(second); }
  EXPECT_EQ(block_on(join_value(std::move(draining))), (std::vector<std::string>{"one", "two"}));
}

TEST(Channel, SendersSeeTheReceiverGo) {
  auto [sender, receiver] = channel<int>(1);
  { auto gone = std::move(receiver); }
  auto closed = sender.try_send(1);
  ASSERT_FALSE(closed.ok());
  EXPECT_EQ(closed.error(), TrySendError::Closed);
  EXPECT_TRUE(sender.is_closed());
  auto send_one = [](Sender<int> sender) -> Awaitable<bool> { co_return co_await sender.send(1); };
  // This passes a copy of the sender, and send on a closed channel has to return false rather than
  // wait for room that never comes.
  EXPECT_FALSE(block_on(send_one(sender)));
}

Awaitable<bool> send_value(Sender<int> sender, int value) { co_return co_await sender.send(value); }

TEST(Channel, SendWaitsForRoomInArrivalOrder) {
  auto [sender, receiver] = channel<int>(1);
  // Fills the only slot, so both of the sends below have to wait.
  ASSERT_TRUE(sender.try_send(0).ok());
  auto first = spawn(send_value(sender, 1));
  // Lets the first send queue up before the second is spawned; without the pause, 1 and 2 could
  // arrive in either order.
  std::this_thread::sleep_for(10ms);
  auto second = spawn(send_value(sender, 2));
  std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(first.is_finished());
  // The slot still holds 0, so 9 is refused and must not appear among the drained values.
  EXPECT_EQ(sender.try_send(9).error(), TrySendError::Full);
  { auto gone = std::move(sender); }
  // Each waiting task owns a copy of the sender, so the stream stays open after the test drops its
  // own and ends once 2 is delivered.
  EXPECT_EQ(block_on(drain_ints(std::move(receiver))), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(block_on(join_bool(std::move(first))));
  EXPECT_TRUE(block_on(join_bool(std::move(second))));
}

TEST(Channel, CancelledSendDeliversNothing) {
  auto [sender, receiver] = channel<int>(1);
  ASSERT_TRUE(sender.try_send(1).ok());
  auto blocked = spawn(send_value(sender, 2));
  std::this_thread::sleep_for(10ms);
  // The task is waiting with 2 in hand; aborting it must withdraw that value, so the drain sees
  // only 1.
  blocked.abort();
  ASSERT_TRUE(eventually([&] { return blocked.is_finished(); }));
  { auto gone = std::move(sender); }
  EXPECT_EQ(block_on(drain_ints(std::move(receiver))), std::vector<int>{1});
}

TEST(Channel, ReceiverCloseRefusesWaitingSendersButKeepsTheBuffer) {
  auto [sender, receiver] = channel<int>(1);
  ASSERT_TRUE(sender.try_send(1).ok());
  auto refused = spawn(send_value(sender, 2));
  std::this_thread::sleep_for(10ms);
  // Closing wakes the waiting send with false, yet the 1 already buffered can still be taken
  // before try_recv turns to nullopt.
  receiver.close();
  EXPECT_FALSE(block_on(join_bool(std::move(refused))));
  EXPECT_EQ(receiver.try_recv(), 1);
  EXPECT_EQ(receiver.try_recv(), std::nullopt);
}

TEST(Channel, TrySendFromAPlainThreadWakesTheReceiver) {
  auto [sender, receiver] = channel<int>(1);
  auto receiving = spawn(drain_ints(std::move(receiver)));
  std::thread producer([sender = std::move(sender)]() mutable {
    // try_send does not wait, so the thread yields and retries while the slot is taken. The index
    // moves on only after a success, which is why the values must arrive as 0 to 49 without gaps.
    for (int i = 0; i < 50; ++i)
      while (!sender.try_send(i).ok()) std::this_thread::yield();
  });
  producer.join();
  auto values = block_on(join_value(std::move(receiving)));
  ASSERT_EQ(values.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(values[i], i);
}

TEST(Oneshot, DeliversTheValueOrReportsTheDroppedSender) {
  auto receive = [](OneshotReceiver<std::string> receiver) -> Awaitable<std::optional<std::string>> {
    co_return co_await receiver.recv();
  };
  {
    auto [sender, receiver] = oneshot<std::string>();
    auto waiting = spawn(receive(std::move(receiver)));
    std::this_thread::sleep_for(5ms);
    // send is called on an rvalue, as it uses up the sender; its result tells whether the receiver
    // was still there.
    EXPECT_TRUE(std::move(sender).send("done"));
    EXPECT_EQ(block_on(join_value(std::move(waiting))), "done");
  }
  {
    auto [sender, receiver] = oneshot<std::string>();
    { auto gone = std::move(sender); }
    EXPECT_EQ(block_on(receive(std::move(receiver))), std::nullopt);
  }
  {
    auto [sender, receiver] = oneshot<std::string>();
    { auto gone = std::move(receiver); }
    EXPECT_TRUE(sender.is_closed());
    EXPECT_FALSE(std::move(sender).send("lost"));
  }
}

}  // namespace
}  // namespace scrivly::rt
