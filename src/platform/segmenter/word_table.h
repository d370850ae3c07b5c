#pragma once
// A read-only word table laid out at build time (tools/g2p_data writes it into the program): every
// word and word prefix once, found through a perfect hash, with a frequency and a tag for each of
// two dictionaries over the same keys. Looking a key up reads a few bytes of static data; nothing
// is built at start. A scan that extends a key by one character at a time follows steps instead:
// a second perfect hash from (slot of a key, next character) to the slot of the longer key.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "platform/segmenter/key_bytes.h"

namespace scrivly::segmenter {

static_assert(std::endian::native == std::endian::little, "the built-in tables are little-endian");

// One slot of the table, stored as these 16 bytes. A key of length 0 marks an empty slot.
struct WordRecord {
  std::uint32_t key_offset = 0;  // into WordTableBytes::keys
  std::uint8_t key_length = 0;
  std::uint8_t layers = 0;  // bit l: the key belongs to dictionary l
  std::array<std::uint8_t, 2> tags{};
  std::array<std::uint32_t, 2> freqs{};  // per dictionary; 0: only a prefix of longer words
};
static_assert(sizeof(WordRecord) == 16);

inline constexpr std::size_t kWordLayers = 2;
inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFF;
// Single characters of the main ideograph blocks also have their slot in a flat table.
inline constexpr char32_t kSingleFirst = 0x3400;
inline constexpr char32_t kSingleEnd = 0xA000;

// A step is stored as one 64-bit number: the slot it starts from, the character and the slot it
// leads to, 21 bits each (every code point fits, and the builder keeps the slot count below).
inline constexpr unsigned kStepBits = 21;
inline constexpr std::uint64_t kStepMask = (std::uint64_t{1} << kStepBits) - 1;
inline constexpr std::uint64_t kNoStep = ~std::uint64_t{0};

// What a step's entry is found by: the slot it starts from and the character.
constexpr std::uint64_t step_key(std::uint32_t from, char32_t c) { return (std::uint64_t{from} << kStepBits) | c; }

// Frequencies from this one on have their natural logarithm in WordTableBytes::large_logs.
inline constexpr std::uint32_t kLargeFrequency = 1u << 16;
// One entry of large_logs: a frequency (0: an empty entry) and the bits of its std::log.
inline constexpr std::size_t kLargeLogBytes = 12;

// Where the search for `freq` starts among `entries` (a power of two) entries of large_logs,
// which are open addressing, each probe one entry further.
constexpr std::uint32_t large_log_entry(std::uint32_t freq, std::uint32_t entries) {
  return static_cast<std::uint32_t>((freq * 0x9E3779B1u) >> 16) & (entries - 1);
}

// The table's bytes and figures, as the generated source holds them.
struct WordTableBytes {
  std::string_view records;  // a WordRecord per slot
  std::string_view seeds;    // a 16-bit seed per bucket of the hash
  std::string_view keys;     // the bytes the records point into (a prefix shares its word's bytes)
  std::string_view singles;  // a 32-bit slot (or kNoSlot) per code point from kSingleFirst to kSingleEnd
  std::span<const std::string_view> tags;  // tags[0] is ""
  std::uint64_t salt = 0;
  std::array<std::int64_t, kWordLayers> totals{};
  std::array<std::uint64_t, kWordLayers> word_counts{};
  std::string_view steps;       // a 64-bit step (or kNoStep) per slot of the step hash
  std::string_view step_seeds;  // a 16-bit seed per bucket of the step hash
  std::uint64_t step_salt = 0;
  std::string_view large_logs;  // the logarithms of the records' frequencies from kLargeFrequency on
};

// The hash of a key under the table's salt: the bucket comes from its high half, the slot from
// the whole hash mixed with the bucket's seed.
inline std::uint64_t word_hash(std::string_view key, std::uint64_t salt) {
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
  std::uint64_t h = (key.size() ^ salt) * kMul;
  std::size_t i = 0;
  for (; i + 8 <= key.size(); i += 8) {
    h = (h ^ key_bytes::load<std::uint64_t>(key.data() + i)) * kMul;
    h ^= h >> 29;
  }
  if (i < key.size()) {
    h = (h ^ key_bytes::tail_of(key, i)) * kMul;
    h ^= h >> 29;
  }
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

// The hash of a step's key under the step table's salt.
inline std::uint64_t step_hash(std::uint64_t key, std::uint64_t salt) {
  std::uint64_t h = (key ^ (salt * 0x9E3779B97F4A7C15ull)) * 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

inline std::uint32_t bucket_of(std::uint64_t hash, std::uint32_t bucket_count) {
  return static_cast<std::uint32_t>(((hash >> 32) * bucket_count) >> 32);
}

inline std::uint32_t slot_of(std::uint64_t hash, std::uint16_t seed, std::uint32_t slot_count) {
  std::uint64_t x = hash ^ ((seed + 1ull) * 0x9E3779B97F4A7C15ull);
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 32;
  return static_cast<std::uint32_t>(((x & 0xFFFFFFFFull) * slot_count) >> 32);
}

class WordTable {
 public:
  WordTable() = default;
  explicit WordTable(const WordTableBytes& bytes) : bytes_(&bytes) {}

  bool empty() const { return bytes_ == nullptr; }
  bool same_table(const WordTable& other) const { return bytes_ == other.bytes_; }
  std::size_t slot_count() const { return bytes_ ? bytes_->records.size() / sizeof(WordRecord) : 0; }

  // The slot of exactly `key`, or kNoSlot.
  std::uint32_t find(std::string_view key) const {
    if (bytes_ == nullptr || key.empty() || key.size() > 0xFF) return kNoSlot;
    if (key.size() == 3) {
      // An ideograph of the flat range is three bytes from E3 B4 80 (U+3400) up to E9 BF BF.
      const auto b0 = static_cast<unsigned char>(key[0]);
      const auto b1 = static_cast<unsigned char>(key[1]);
      const auto b2 = static_cast<unsigned char>(key[2]);
      if (b0 >= 0xE3 && b0 <= 0xE9 && (b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80) {
        const char32_t c = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
        if (c >= kSingleFirst && c < kSingleEnd)
          return key_bytes::load<std::uint32_t>(bytes_->singles.data() + std::size_t{c - kSingleFirst} * 4);
      }
    }
    return find_hashed(key);
  }

  // find() for the single character `c`, whose bytes are `key`.
  std::uint32_t find_character(char32_t c, std::string_view key) const {
    if (c >= kSingleFirst && c < kSingleEnd && bytes_ != nullptr)
      return key_bytes::load<std::uint32_t>(bytes_->singles.data() + std::size_t{c - kSingleFirst} * 4);
    return find(key);
  }

  // std::log(freq) as the table holds it (for some frequencies from kLargeFrequency on), or
  // false with `log` unchanged.
  bool large_log(std::uint32_t freq, double& log) const {
    if (bytes_ == nullptr || bytes_->large_logs.empty()) return false;
    const char* const entries = bytes_->large_logs.data();
    const auto count = static_cast<std::uint32_t>(bytes_->large_logs.size() / kLargeLogBytes);
    for (std::uint32_t i = large_log_entry(freq, count);; i = (i + 1) & (count - 1)) {
      const auto at = key_bytes::load<std::uint32_t>(entries + std::size_t{i} * kLargeLogBytes);
      if (at == 0) return false;
      if (at == freq) {
        log = key_bytes::load<double>(entries + std::size_t{i} * kLargeLogBytes + 4);
        return true;
      }
    }
  }

  // Whether step() can be used: a table without steps has only find().
  bool has_steps() const { return bytes_ != nullptr && !bytes_->steps.empty(); }

  // The slot of the key at `from` followed by the character `c`, or kNoSlot (also for `from`
  // kNoSlot). Only for a table with steps.
  std::uint32_t step(std::uint32_t from, char32_t c) const { return steps().step(from, c); }

  // The figures of the step hash, read once: a scan taking many steps keeps them at hand.
  struct Steps {
    const char* entries;
    const char* seeds;
    std::uint32_t count;
    std::uint32_t buckets;
    std::uint64_t salt;

    std::uint32_t step(std::uint32_t from, char32_t c) const {
      const std::uint64_t key = step_key(from, c);
      const std::uint64_t hash = step_hash(key, salt);
      const auto seed = key_bytes::load<std::uint16_t>(seeds + std::size_t{bucket_of(hash, buckets)} * 2);
      const auto entry = key_bytes::load<std::uint64_t>(entries + std::size_t{slot_of(hash, seed, count)} * 8);
      return (entry >> kStepBits) == key ? static_cast<std::uint32_t>(entry & kStepMask) : kNoSlot;
    }
  };
  Steps steps() const {
    return Steps{bytes_->steps.data(), bytes_->step_seeds.data(), static_cast<std::uint32_t>(bytes_->steps.size() / 8),
                 static_cast<std::uint32_t>(bytes_->step_seeds.size() / 2), bytes_->step_salt};
  }

  WordRecord record(std::uint32_t slot) const {
    WordRecord r;
    std::memcpy(&r, bytes_->records.data() + std::size_t{slot} * sizeof(WordRecord), sizeof r);
    return r;
  }
  std::string_view key(const WordRecord& r) const { return bytes_->keys.substr(r.key_offset, r.key_length); }
  const WordTableBytes& bytes() const { return *bytes_; }

 private:
  std::uint32_t find_hashed(std::string_view key) const {
    const auto slots = static_cast<std::uint32_t>(bytes_->records.size() / sizeof(WordRecord));
    const auto buckets = static_cast<std::uint32_t>(bytes_->seeds.size() / 2);
    if (slots == 0 || buckets == 0) return kNoSlot;
    const std::uint64_t hash = word_hash(key, bytes_->salt);
    const auto seed = key_bytes::load<std::uint16_t>(bytes_->seeds.data() + std::size_t{bucket_of(hash, buckets)} * 2);
    const std::uint32_t slot = slot_of(hash, seed, slots);
    // Only the key's length and offset are read before the key matches.
    const char* at = bytes_->records.data() + std::size_t{slot} * sizeof(WordRecord);
    if (static_cast<std::uint8_t>(at[offsetof(WordRecord, key_length)]) != key.size()) return kNoSlot;
    const auto offset = key_bytes::load<std::uint32_t>(at + offsetof(WordRecord, key_offset));
    return key_bytes::same_bytes(bytes_->keys.data() + offset, key.data(), key.size()) ? slot : kNoSlot;
  }

  const WordTableBytes* bytes_ = nullptr;
};

}  // namespace scrivly::segmenter
