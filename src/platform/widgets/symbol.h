#pragma once
// Symbol: the grapheme cluster a cell shows. Clusters of up to 15 bytes (every ordinary
// character, and most emoji sequences) are held inline with the bytes past them zero, so a
// symbol is copied and compared as two words without a call; longer clusters live on the heap.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace scrivly::widgets {

class Symbol {
 public:
  static constexpr std::size_t kInline = 15;

  Symbol() = default;  // empty
  Symbol(std::string_view s) { assign(s); }  // NOLINT: text converts
  Symbol(const char* s) : Symbol(std::string_view(s)) {}  // NOLINT
  Symbol(const Symbol& other) { copy_from(other); }
  Symbol(Symbol&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof(bytes_));
    size_ = other.size_;
    other.size_ = 0;
    std::memset(other.bytes_, 0, sizeof(other.bytes_));
  }
  Symbol& operator=(const Symbol& other) {
    if (this != &other) {
      release();
      copy_from(other);
    }
    return *this;
  }
  Symbol& operator=(Symbol&& other) noexcept {
    if (this != &other) {
      release();
      std::memcpy(bytes_, other.bytes_, sizeof(bytes_));
      size_ = other.size_;
      other.size_ = 0;
      std::memset(other.bytes_, 0, sizeof(other.bytes_));
    }
    return *this;
  }
  Symbol& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  Symbol& operator=(const char* s) { return *this = std::string_view(s); }
  ~Symbol() { release(); }

  void assign(std::string_view s) {
    if (s.size() <= 4 && size_ != kHeap) {
      // A character of up to four bytes (nearly every cell): copied without a call.
      std::memset(bytes_, 0, sizeof(bytes_));
      for (std::size_t k = 0; k < s.size(); ++k) bytes_[k] = s[k];
      size_ = static_cast<std::uint8_t>(s.size());
      return;
    }
    if (s.size() <= kInline && size_ != kHeap) {
      // Inline to inline: clear what the old symbol left past the new one's end.
      if (s.size() < size_) std::memset(bytes_ + s.size(), 0, size_ - s.size());
      if (!s.empty()) std::memcpy(bytes_, s.data(), s.size());
      size_ = static_cast<std::uint8_t>(s.size());
      return;
    }
    release();
    if (s.size() <= kInline) {
      if (!s.empty()) std::memcpy(bytes_, s.data(), s.size());
      size_ = static_cast<std::uint8_t>(s.size());
    } else {
      set_heap(s);
    }
  }
  void clear() { assign({}); }

  std::size_t size() const { return size_ == kHeap ? heap_size() : size_; }
  bool on_heap() const { return size_ == kHeap; }
  // One byte held inline: the common case, assigned without a call.
  void assign_one(char c) {
    if (size_ == kHeap) {
      assign(std::string_view(&c, 1));
      return;
    }
    std::memset(bytes_, 0, sizeof(bytes_));
    bytes_[0] = c;
    size_ = 1;
  }
  bool empty() const { return size_ == 0; }
  const char* data() const { return size_ == kHeap ? heap_data() : bytes_; }
  std::string_view view() const { return {data(), size()}; }
  operator std::string_view() const { return view(); }  // NOLINT: reads as text
  char operator[](std::size_t i) const { return data()[i]; }

  friend bool operator==(const Symbol& a, const Symbol& b) {
    if (a.size_ != kHeap && b.size_ != kHeap) {
      std::uint64_t x[2], y[2];
      std::memcpy(x, &a, sizeof(x));
      std::memcpy(y, &b, sizeof(y));
      return x[0] == y[0] && x[1] == y[1];
    }
    return a.view() == b.view();
  }
  friend bool operator==(const Symbol& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const Symbol& a, const char* b) { return a.view() == std::string_view(b); }
  friend std::ostream& operator<<(std::ostream& out, const Symbol& s) { return out << s.view(); }

 private:
  static constexpr std::uint8_t kHeap = 0xff;  // size_ of a symbol held on the heap

  // A heap symbol keeps its pointer and its size in the inline bytes.
  const char* heap_data() const {
    const char* p = nullptr;
    std::memcpy(&p, bytes_, sizeof(p));
    return p;
  }
  std::size_t heap_size() const {
    std::uint32_t n = 0;
    std::memcpy(&n, bytes_ + sizeof(char*), sizeof(n));
    return n;
  }
  void set_heap(std::string_view s) {
    char* p = new char[s.size()];
    std::memcpy(p, s.data(), s.size());
    const auto n = static_cast<std::uint32_t>(s.size());
    std::memset(bytes_, 0, sizeof(bytes_));
    std::memcpy(bytes_, &p, sizeof(p));
    std::memcpy(bytes_ + sizeof(p), &n, sizeof(n));
    size_ = kHeap;
  }
  void release() {
    if (size_ != kHeap) return;
    delete[] heap_data();
    std::memset(bytes_, 0, sizeof(bytes_));
    size_ = 0;
  }
  void copy_from(const Symbol& other) {
    if (other.size_ == kHeap) {
      set_heap(other.view());
    } else {
      std::memcpy(bytes_, other.bytes_, sizeof(bytes_));
      size_ = other.size_;
    }
  }

  char bytes_[kInline] = {};
  std::uint8_t size_ = 0;
};

static_assert(sizeof(Symbol) == 16);
static_assert(sizeof(char*) + sizeof(std::uint32_t) <= Symbol::kInline);

}  // namespace scrivly::widgets
