/*
 * Hands out blocks cut in order from 64 KB chunks, each behind a header holding its rounded size.
 * release reads that header to put a small block on the free list of its size class, where
 * allocate looks first; the chunks themselves are freed only by the destructor.
 */
#include "platform/html/parse_arena.h"

#include <cstdlib>
#include <cstring>

namespace scrivly::html {

namespace {

void* allocate_or_abort(std::size_t size) {
  void* p = std::malloc(size);
  if (p == nullptr) std::abort();
  return p;
}

}  // namespace

ParseArena::~ParseArena() {
  for (void* chunk : chunks_) std::free(chunk);
}

void* ParseArena::allocate(std::size_t size) {
  // A request for 20 bytes is rounded to 32, class 2, and takes 48 bytes of a chunk with its
  // header.
  const std::size_t rounded = (size == 0 ? 1 : size + kAlign - 1) / kAlign * kAlign;
  const std::size_t size_class = rounded / kAlign;
  if (rounded <= kReusedUpTo && free_[size_class] != nullptr) {
    void* block = free_[size_class];
    std::memcpy(&free_[size_class], block, sizeof(void*));  // the next free block of the class
    return block;
  }
  const std::size_t needed = kAlign + rounded;  // the header holds the rounded size
  if (static_cast<std::size_t>(end_ - next_) < needed) {
    const bool own_chunk = needed > kChunk / 4;  // a large block has a chunk of its own
    auto* chunk = static_cast<std::byte*>(allocate_or_abort(own_chunk ? needed : kChunk));
    chunks_.push_back(chunk);
    // Leaves next_ and end_ alone, so later blocks go on filling the current chunk.
    if (own_chunk) {
      std::memcpy(chunk, &rounded, sizeof rounded);
      return chunk + kAlign;
    }
    next_ = chunk;
    end_ = chunk + kChunk;
  }
  std::byte* header = next_;
  next_ += needed;
  std::memcpy(header, &rounded, sizeof rounded);
  return header + kAlign;
}

void ParseArena::release(void* block) {
  if (block == nullptr) return;
  std::size_t rounded = 0;
  std::memcpy(&rounded, static_cast<std::byte*>(block) - kAlign, sizeof rounded);
  if (rounded > kReusedUpTo) return;
  const std::size_t size_class = rounded / kAlign;
  std::memcpy(block, &free_[size_class], sizeof(void*));
  free_[size_class] = block;
}

}  // namespace scrivly::html
