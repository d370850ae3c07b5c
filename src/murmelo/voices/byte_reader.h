#pragma once
// Bounds-checked little-endian reads over a byte string. Every read checks what is left first
// and fails without moving when the bytes end too soon.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace scrivly::murmelo {

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes, std::size_t position = 0) : bytes_(bytes), position_(position) {}

  std::size_t position() const { return position_; }
  std::size_t remaining() const { return position_ <= bytes_.size() ? bytes_.size() - position_ : 0; }

  // The next `count` bytes, or nullopt when fewer are left.
  std::optional<std::string_view> take(std::uint64_t count) {
    if (count > remaining()) return std::nullopt;
    std::string_view out = bytes_.substr(position_, static_cast<std::size_t>(count));
    position_ += out.size();
    return out;
  }

  // An unsigned little-endian integer of `width` bytes (1 to 8).
  std::optional<std::uint64_t> unsigned_le(std::size_t width) {
    std::optional<std::string_view> raw = take(width);
    if (!raw) return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;) value = (value << 8) | static_cast<unsigned char>((*raw)[i]);
    return value;
  }

  std::optional<float> float_le() {
    std::optional<std::uint64_t> raw = unsigned_le(4);
    if (!raw) return std::nullopt;
    const auto bits = static_cast<std::uint32_t>(*raw);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

 private:
  std::string_view bytes_;
  std::size_t position_;
};

}  // namespace scrivly::murmelo
