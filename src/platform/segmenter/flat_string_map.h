#pragma once
// An open-addressing hash map from string views (kept by the caller) to small values: one flat
// array, no allocation per entry. Entries are never removed.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/segmenter/key_bytes.h"

namespace scrivly::segmenter {

template <class Value>
class FlatStringMap {
 public:
  explicit FlatStringMap(std::size_t expected = 0) { rehash(capacity_for(expected)); }

  const Value* find(std::string_view key) const {
    const std::uint32_t h = hash_of(key);
    for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.data == nullptr) return nullptr;
      if (s.hash == h && s.size == key.size() &&
          key_bytes::same_bytes(s.data, key.data(), key.size()))
        return &s.value;
    }
  }

  // The value of `key`, inserted with `initial` when absent (the key's bytes must outlive the
  // map); `inserted` says which. The pointer stays valid until the next insertion.
  Value* find_or_insert(std::string_view key, const Value& initial, bool& inserted) {
    if ((size_ + 1) * 4 > slots_.size() * 3) rehash(slots_.size() * 2);
    const std::uint32_t h = hash_of(key);
    for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.data == nullptr) {
        s = Slot{key.data(), static_cast<std::uint32_t>(key.size()), h, initial};
        ++size_;
        inserted = true;
        return &s.value;
      }
      if (s.hash == h && s.size == key.size() &&
          key_bytes::same_bytes(s.data, key.data(), key.size())) {
        inserted = false;
        return &s.value;
      }
    }
  }

  std::size_t size() const { return size_; }

  template <class F>
  void for_each(F&& f) const {
    for (const Slot& s : slots_)
      if (s.data != nullptr) f(std::string_view(s.data, s.size), s.value);
  }

 private:
  struct Slot {
    const char* data = nullptr;
    std::uint32_t size = 0;
    std::uint32_t hash = 0;
    Value value{};
  };

  // A short multiply-and-fold hash: the same in every process (keys are mostly a few bytes).
  static std::uint32_t hash_of(std::string_view key) {
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = key.size() * kMul;
    std::size_t i = 0;
    for (; i + 8 <= key.size(); i += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, key.data() + i, 8);
      h = (h ^ word) * kMul;
      h ^= h >> 29;
    }
    if (i < key.size()) {
      h = (h ^ key_bytes::tail_of(key, i)) * kMul;
      h ^= h >> 29;
    }
    h *= kMul;
    return static_cast<std::uint32_t>(h >> 32);
  }

  static std::size_t capacity_for(std::size_t expected) {
    std::size_t cap = 16;
    while (cap * 3 < expected * 4 + 4) cap *= 2;
    return cap;
  }

  void rehash(std::size_t capacity) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
    for (const Slot& s : old) {
      if (s.data == nullptr) continue;
      std::size_t i = s.hash & mask_;
      while (slots_[i].data != nullptr) i = (i + 1) & mask_;
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};

}  // namespace scrivly::segmenter
