#pragma once
// The memory of one parse: the parser's many small blocks are cut from large chunks, blocks it
// gives back are kept for reuse by size, and everything is freed at once with the arena, so a
// tree is never walked to free it.

#include <array>
#include <cstddef>
#include <vector>

namespace scrivly::html {

class ParseArena {
 public:
  ParseArena() = default;
  ParseArena(const ParseArena&) = delete;
  ParseArena& operator=(const ParseArena&) = delete;
  ~ParseArena();

  // A block of at least `size` bytes aligned for any scalar; aborts when memory runs out (no
  // exception may unwind through the parser's C frames).
  void* allocate(std::size_t size);
  // Gives back a block of this arena (or null) for reuse.
  void release(void* block);

 private:
  static constexpr std::size_t kAlign = 16;            // also the size of a block's header
  static constexpr std::size_t kReusedUpTo = 1024;     // larger blocks stay where they are
  // Below the size that malloc maps afresh for each request: chunks come back without page faults.
  static constexpr std::size_t kChunk = 64 * 1024;

  std::vector<void*> chunks_;
  std::byte* next_ = nullptr;
  std::byte* end_ = nullptr;
  std::array<void*, kReusedUpTo / kAlign + 1> free_{};  // released blocks by size class
};

}  // namespace scrivly::html
