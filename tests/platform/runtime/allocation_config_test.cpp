// Asio's recycled allocations (coroutine frames among them) must be freed the way they were made
// in every translation unit. This unit includes a standard header before Asio, which makes
// libstdc++'s aligned_alloc macro visible to it; the build's definition must still keep Asio on
// operator new and delete, as it is in units that include Asio first.
#include <cstdlib>

#include <asio/awaitable.hpp>

#if defined(ASIO_HAS_STD_ALIGNED_ALLOC)
#error "Asio allocates with aligned_alloc here but with operator new where it is included first"
#endif

#include <gtest/gtest.h>

#include "platform/runtime/task.h"

namespace scrivly::rt {
namespace {

Awaitable<int> twice(int value) { co_return value * 2; }

Awaitable<int> sum_of_doubles(int count) {
  int sum = 0;
  for (int i = 0; i < count; ++i) sum += co_await twice(i);
  co_return sum;
}

// Frames made here are recycled by the runtime's own tasks and freed by its threads.
TEST(AllocationConfig, FramesFromThisUnitAreRecycledByTheRuntime) {
  for (int round = 0; round < 20; ++round) {
    EXPECT_EQ(block_on(sum_of_doubles(100)), 9900);
  }
}

}  // namespace
}  // namespace scrivly::rt
