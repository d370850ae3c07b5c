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
    keys_.clear();
    starts_.clear();
    for (std::size_t pos = 0; pos < word.size();) {
      std::size_t length = 0;
      segmenter::decode_at(word, pos, length);
      starts_.push_back(static_cast<std::uint32_t>(pos));
      keys_.push_back(char_key(word.substr(pos, length)));
      pos += length;
    }
    starts_.push_back(static_cast<std::uint32_t>(word.size()));
  }

  // Room for words of up to `bytes` bytes.
  void reserve(std::size_t bytes) {
    keys_.reserve(bytes);
    starts_.reserve(bytes + 1);
  }

  std::string_view word() const { return word_; }
  std::size_t size() const { return keys_.size(); }
  std::uint32_t key(std::size_t i) const { return keys_[i]; }
  std::uint32_t last_key() const { return keys_.back(); }
  // Characters [from, to) as a view of the word.
  std::string_view span(std::size_t from, std::size_t to) const {
    return word_.substr(starts_[from], starts_[to] - starts_[from]);
  }
  std::string_view at(std::size_t i) const { return span(i, i + 1); }
  // The byte offset of character i (i == size(): the word's end).
  std::size_t offset(std::size_t i) const { return starts_[i]; }
  bool contains(std::uint32_t key) const {
    for (std::uint32_t k : keys_)
      if (k == key) return true;
    return false;
  }
  // The first position of `key`, or size().
  std::size_t find(std::uint32_t key) const {
    for (std::size_t i = 0; i < keys_.size(); ++i)
      if (keys_[i] == key) return i;
    return keys_.size();
  }

 private:
  std::string_view word_;
  std::vector<std::uint32_t> keys_;
  std::vector<std::uint32_t> starts_;
};

}  // namespace scrivly::murmelo
