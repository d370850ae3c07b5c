#pragma once
// A text written at its end that keeps spare bytes behind what it holds, so that a short piece
// is copied as one block of a fixed size whatever its length: the bytes past the piece are
// overwritten by the next one.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace scrivly::murmelo {

class SlackText {
 public:
  // The bytes append_short copies at once.
  static constexpr std::size_t kBlock = 16;

  explicit SlackText(std::size_t room = 0) : text_(room + kBlock, '\0') {}

  void append(std::string_view piece) {
    make_room(piece.size());
    std::memcpy(text_.data() + size_, piece.data(), piece.size());
    size_ += piece.size();
  }
  // Appends the first `size` (at most kBlock) of the kBlock bytes at `block`.
  void append_short(const char* block, std::size_t size) {
    make_room(kBlock);
    std::memcpy(text_.data() + size_, block, kBlock);
    size_ += size;
  }

  std::string_view view() const { return std::string_view(text_.data(), size_); }
  std::string take() {
    text_.resize(size_);
    size_ = 0;
    return std::move(text_);
  }

 private:
  void make_room(std::size_t bytes) {
    if (text_.size() - size_ < bytes) text_.resize(std::max(2 * text_.size(), size_ + bytes + kBlock));
  }

  std::string text_;  // size_ bytes of text, then spare bytes
  std::size_t size_ = 0;
};

}  // namespace scrivly::murmelo
