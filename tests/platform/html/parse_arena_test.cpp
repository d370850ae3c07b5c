// The parse arena: aligned blocks that never overlap, small released blocks given out again by
// size, large ones left alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/html/parse_arena.h"

namespace scrivly::html {
namespace {

TEST(ParseArena, BlocksAreAlignedWritableAndApart) {
  ParseArena arena;
  std::vector<std::pair<unsigned char*, std::size_t>> blocks;
  for (const std::size_t size : {0, 1, 15, 16, 17, 1000, 1024, 1025, 60000, 70000, 300000, 3, 5000}) {
    auto* block = static_cast<unsigned char*>(arena.allocate(size));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << size;
    std::memset(block, static_cast<int>(blocks.size() + 1), size);
    blocks.emplace_back(block, size);
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const auto [block, size] = blocks[i];
    for (std::size_t k = 0; k < size; ++k) ASSERT_EQ(block[k], i + 1) << "block " << i << " byte " << k;
  }
}

TEST(ParseArena, ReleasedSmallBlocksAreReusedBySize) {
  ParseArena arena;
  void* small = arena.allocate(40);
  void* other = arena.allocate(200);
  arena.release(small);
  arena.release(nullptr);
  EXPECT_EQ(arena.allocate(33), small);  // the same size class
  EXPECT_NE(arena.allocate(40), small);
  arena.release(other);
  EXPECT_EQ(arena.allocate(200), other);
  void* large = arena.allocate(5000);
  arena.release(large);
  EXPECT_NE(arena.allocate(5000), large);
}

}  // namespace
}  // namespace scrivly::html
