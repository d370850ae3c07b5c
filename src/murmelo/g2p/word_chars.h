#pragma once
// The characters of one word, each as a number that stands for its bytes, so that the rules
// over a word's characters compare numbers instead of strings. One object serves word after
// word without allocating again.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/segmenter/han.h"

namespace scrivly::murmelo {

// The bytes of a character (at most four, the first one highest) as one number: two
// characters are equal exactly when their keys are.
constexpr std::uint32_t char_key(std::string_view ch) {
  std::uint32_t key = 0;
  for (std::size_t i = 0; i < 4; ++i)
    key = (key << 8) | (i < ch.size() ? static_cast<unsigned char>(ch[i]) : 0u);
  return key;
}

class WordChars {
 public:
  WordChars() = default;
  explicit WordChars(std::string_view word) { assign(word); }

  // Cuts `word` into its characters as segmenter::decode_at steps through them.
  void assign(std::string_view word) {
    word_ = word;
    chars_.clear();
    present_ = 0;
    for (std::size_t pos = 0; pos < word.size();) {
      std::size_t length = 0;
      segmenter::decode_at(word, pos, length);
      const std::uint32_t key = key_at(word, pos, length);
      chars_.push_back({key, static_cast<std::uint32_t>(pos)});
      present_ |= presence_bit(key);
      pos += length;
    }
  }

  // Room for words of up to `bytes` bytes.
  void reserve(std::size_t bytes) { chars_.reserve(bytes); }

  std::string_view word() const { return word_; }
  std::size_t size() const { return chars_.size(); }
  std::uint32_t key(std::size_t i) const { return chars_[i].key; }
  std::uint32_t last_key() const { return chars_.back().key; }
  // The byte offset of character i (i == size(): the word's end).
  std::size_t offset(std::size_t i) const { return i < chars_.size() ? chars_[i].start : word_.size(); }
  // Characters [from, to) as a view of the word.
  std::string_view span(std::size_t from, std::size_t to) const {
    return word_.substr(offset(from), offset(to) - offset(from));
  }
  std::string_view at(std::size_t i) const { return span(i, i + 1); }
  bool contains(std::uint32_t key) const { return find(key) < chars_.size(); }
  // The first position of `key`, or size().
  std::size_t find(std::uint32_t key) const {
    if ((present_ & presence_bit(key)) == 0) return chars_.size();
    for (std::size_t i = 0; i < chars_.size(); ++i)
      if (chars_[i].key == key) return i;
    return chars_.size();
  }

 private:
  // char_key of the `length` (one to four) bytes at `pos`.
  static std::uint32_t key_at(std::string_view word, std::size_t pos, std::size_t length) {
    const auto byte = [&](std::size_t i) { return std::uint32_t{static_cast<unsigned char>(word[pos + i])}; };
    switch (length) {
      case 1: return byte(0) << 24;
      case 2: return byte(0) << 24 | byte(1) << 16;
      case 3: return byte(0) << 24 | byte(1) << 16 | byte(2) << 8;
      default: return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    }
  }

  // One of 64 bits for a key (from the low bits of the last byte of a three-byte character):
  // a key whose bit the word lacks is not among its characters.
  static std::uint64_t presence_bit(std::uint32_t key) { return std::uint64_t{1} << ((key >> 8) & 63); }

  struct Char {
    std::uint32_t key;
    std::uint32_t start;  // byte offset in the word
  };
  std::string_view word_;
  std::vector<Char> chars_;
  std::uint64_t present_ = 0;  // the presence bits of the characters
};

}  // namespace scrivly::murmelo
