/*
 * Finds a key's slot in a read-only table with one probe and no collision chain. A three-byte
 * character in the flat range is answered from an array indexed by code point; other keys are
 * hashed, the hash picks a bucket, the bucket's seed picks the slot, and comparing the stored
 * bytes confirms or rejects it.
 */
#include "platform/segmenter/word_table.h"

#include <cstddef>

#include "platform/segmenter/han.h"

namespace scrivly::segmenter {
namespace {

template <class T>
T load(const char* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Whether the `size` bytes at `a` and `b` are equal: words are short, and two overlapping loads
// from each side compare them without a call.
bool same_bytes(const char* a, const char* b, std::size_t size) {
  // For 11 bytes the loads cover bytes 0 to 7 and 3 to 10. Below 8 such a load would overrun the
  // key.
  if (size >= 8 && size <= 16)
    return load<std::uint64_t>(a) == load<std::uint64_t>(b) &&
           load<std::uint64_t>(a + size - 8) == load<std::uint64_t>(b + size - 8);
  if (size >= 4 && size < 8)
    return load<std::uint32_t>(a) == load<std::uint32_t>(b) &&
           load<std::uint32_t>(a + size - 4) == load<std::uint32_t>(b + size - 4);
  return std::memcmp(a, b, size) == 0;
}

}  // namespace

std::uint64_t word_hash(std::string_view key, std::uint64_t salt) {
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
  // Mixing in the length separates keys whose zero-padded tails are equal, such as "a" and "a"
  // followed by a zero byte.
  std::uint64_t h = (key.size() ^ salt) * kMul;
  std::size_t i = 0;
  for (; i + 8 <= key.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, key.data() + i, 8);
    h = (h ^ word) * kMul;
    h ^= h >> 29;
  }
  if (i < key.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, key.data() + i, key.size() - i);
    h = (h ^ word) * kMul;
    h ^= h >> 29;
  }
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

std::uint32_t WordTable::find(std::string_view key) const {
  // Lengths are stored in one byte, and length 0 marks an empty slot, which an empty key would
  // match.
  if (bytes_ == nullptr || key.empty() || key.size() > 0xFF) return kNoSlot;
  if (key.size() == 3) {
    std::size_t length = 0;
    const char32_t c = decode_at(key, 0, length);
    // U+4E00 reads entry 0x1A00, at byte 0x6800. A kNoSlot there is final.
    if (length == 3 && c >= kSingleFirst && c < kSingleEnd) {
      std::uint32_t slot = kNoSlot;
      std::memcpy(&slot, bytes_->singles.data() + std::size_t{c - kSingleFirst} * 4, 4);
      return slot;
    }
  }
  const auto slots = static_cast<std::uint32_t>(slot_count());
  const auto buckets = static_cast<std::uint32_t>(bytes_->seeds.size() / 2);
  if (slots == 0 || buckets == 0) return kNoSlot;
  const std::uint64_t hash = word_hash(key, bytes_->salt);
  std::uint16_t seed = 0;
  std::memcpy(&seed, bytes_->seeds.data() + std::size_t{bucket_of(hash, buckets)} * 2, 2);
  const std::uint32_t slot = slot_of(hash, seed, slots);
  // Only the key's length and offset are read before the key matches.
  const char* at = bytes_->records.data() + std::size_t{slot} * sizeof(WordRecord);
  // An absent key also lands on some slot, so length and bytes must both match.
  if (static_cast<std::uint8_t>(at[offsetof(WordRecord, key_length)]) != key.size()) return kNoSlot;
  std::uint32_t offset = 0;
  std::memcpy(&offset, at + offsetof(WordRecord, key_offset), 4);
  return same_bytes(bytes_->keys.data() + offset, key.data(), key.size()) ? slot : kNoSlot;
}

}  // namespace scrivly::segmenter
