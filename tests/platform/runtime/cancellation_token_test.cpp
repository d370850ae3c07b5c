/*
 * Checks how a cancel spreads through linked tokens and how it reaches polls, coroutines and
 * callbacks. Cancelling marks a token and its descendants but leaves ancestors and siblings alone,
 * and copies of a token share that mark. Waiting coroutines are woken by it, while a registered
 * callback runs at most once and only as long as its registration object lives. Tests that depend
 * on overlap sleep briefly or poll with eventually before they act.
 */
#include "platform/runtime/cancellation_token.h"

#include "platform/runtime/runtime_testing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace scrivly::rt {
namespace {

using namespace testing;

// parent -> {left -> {grandchild}, right}
struct Tree {
  CancellationToken parent;
  // Members initialise in declaration order, so parent has to stand before its children and left
  // before grandchild.
  CancellationToken left = parent.child_token();
  CancellationToken right = parent.child_token();
  CancellationToken grandchild = left.child_token();
  std::vector<bool> state() const {
    return {parent.is_cancelled(), left.is_cancelled(), right.is_cancelled(), grandchild.is_cancelled()};
  }
};

TEST(CancellationToken, CancellingANodeCancelsItsSubtreeOnly) {
  struct Case {
    const char* cancelled;
    std::vector<bool> expected;  // parent, left, right, grandchild
  };
  const Case cases[] = {
      {"parent", {true, true, true, true}},
      {"left", {false, true, false, true}},
      {"right", {false, false, true, false}},
      {"grandchild", {false, false, false, true}},
  };
  for (const Case& c : cases) {
    // A new tree for each case, because a cancel from the case before would still show.
    Tree tree;
    const std::string which = c.cancelled;
    if (which == "parent") tree.parent.cancel();
    if (which == "left") tree.left.cancel();
    if (which == "right") tree.right.cancel();
    if (which == "grandchild") tree.grandchild.cancel();
    EXPECT_EQ(tree.state(), c.expected) << which;
  }
}

TEST(CancellationToken, CopiesShareOneState) {
  CancellationToken token;
  CancellationToken copy = token;
  copy.cancel();
  EXPECT_TRUE(token.is_cancelled());
  EXPECT_TRUE(token.child_token().is_cancelled());  // a child of a cancelled token starts cancelled
}

Awaitable<void> wait_cancelled(CancellationToken token) { co_await token.cancelled(); }

TEST(CancellationToken, CancelledWakesWaitersOfTheSubtree) {
  CancellationToken parent;
  // The middle token's only handle is dropped at once: the cancel must still reach below it.
  auto waiting_child = spawn(wait_cancelled(parent.child_token().child_token()));
  auto waiting_parent = spawn(wait_cancelled(parent));
  // Gives both tasks time to start waiting, so that the cancel wakes them instead of finding them
  // not yet started.
  std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(waiting_child.is_finished());
  parent.cancel();
  EXPECT_TRUE(eventually([&] { return waiting_child.is_finished() && waiting_parent.is_finished(); }));
  // Already cancelled: returns at once.
  block_on(wait_cancelled(parent));
}

TEST(CancellationToken, CallbacksRunOnceAndNotAfterUnregistering) {
  CancellationToken parent;
  CancellationToken child = parent.child_token();
  std::atomic<int> kept = 0, dropped = 0;
  CancelRegistration keep = child.on_cancel([&] { kept.fetch_add(1); });
  { CancelRegistration gone = child.on_cancel([&] { dropped.fetch_add(1); }); }
  parent.cancel();
  // The child was already cancelled through its parent, so this second cancel must leave kept at
  // 1.
  child.cancel();
  EXPECT_EQ(kept.load(), 1);
  EXPECT_EQ(dropped.load(), 0);
  std::atomic<int> late = 0;
  // Registering on a token that is already cancelled runs the callback before on_cancel returns,
  // so late can be read without waiting.
  CancelRegistration immediate = child.on_cancel([&] { late.fetch_add(1); });
  EXPECT_EQ(late.load(), 1);
}

TEST(CancellationToken, UnregisteringWaitsForARunningCallback) {
  CancellationToken token;
  std::atomic<bool> started = false, finished = false;
  auto registration = std::make_unique<CancelRegistration>(token.on_cancel([&] {
    started.store(true);
    std::this_thread::sleep_for(30ms);
    finished.store(true);
  }));
  std::thread canceller([&] { token.cancel(); });
  // The registration may go only once the callback is inside its 30 ms sleep; otherwise the two
  // would not overlap.
  ASSERT_TRUE(eventually([&] { return started.load(); }));
  // Destroying the registration has to block until the callback returns; without that wait,
  // finished would still be false on the next line.
  registration.reset();
  EXPECT_TRUE(finished.load());
  canceller.join();
}

TEST(CancellationToken, DeepChainsCancelWithoutRecursion) {
  CancellationToken root;
  std::vector<CancellationToken> chain{root};
  // With 100000 levels below the root, a cancel that recursed once per level could exhaust the
  // stack.
  for (int i = 0; i < 100000; ++i) chain.push_back(chain.back().child_token());
  root.cancel();
  EXPECT_TRUE(chain.back().is_cancelled());
}

}  // namespace
}  // namespace scrivly::rt
