#pragma once
// Reading the bytes of short keys (words of a few characters) by whole loads: the hashes and
// comparisons of the segmenter's tables do without calls to memcpy and memcmp.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace scrivly::segmenter {

namespace key_bytes {

template <class T>
T load(const char* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// The `size` (0 to 8) bytes at `p` as one number, the first byte lowest, on any byte order; also
// at compile time, byte by byte.
constexpr std::uint64_t little_endian(const char* p, std::size_t size) {
  if (std::is_constant_evaluated()) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    return value;
  }
  const auto load32 = [](const char* q) {
    std::uint32_t v = load<std::uint32_t>(q);
    if constexpr (std::endian::native == std::endian::big)
      v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    return std::uint64_t{v};
  };
  // The two loads overlap on equal bytes.
  if (size >= 4) return load32(p) | (load32(p + size - 4) << (8 * (size - 4)));
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
  return value;
}

// The last `size - from` bytes of `key` (1 to 7 of them), little-endian in the low bytes.
inline std::uint64_t tail_of(std::string_view key, std::size_t from) {
  const char* p = key.data();
  const std::size_t size = key.size();
  const std::size_t rest = size - from;
  if (size >= 8) return load<std::uint64_t>(p + size - 8) >> ((8 - rest) * 8);
  if (rest >= 4) return load<std::uint32_t>(p) | (std::uint64_t{load<std::uint32_t>(p + rest - 4)} << ((rest - 4) * 8));
  if (rest >= 2) return load<std::uint16_t>(p) | (std::uint64_t{load<std::uint16_t>(p + rest - 2)} << ((rest - 2) * 8));
  return static_cast<unsigned char>(p[0]);
}

// Whether the `size` bytes at `a` and `b` are equal: words are short, and two overlapping loads
// from each side compare them without a call.
inline bool same_bytes(const char* a, const char* b, std::size_t size) {
  if (size >= 8 && size <= 16)
    return load<std::uint64_t>(a) == load<std::uint64_t>(b) &&
           load<std::uint64_t>(a + size - 8) == load<std::uint64_t>(b + size - 8);
  if (size >= 4 && size < 8)
    return load<std::uint32_t>(a) == load<std::uint32_t>(b) &&
           load<std::uint32_t>(a + size - 4) == load<std::uint32_t>(b + size - 4);
  return std::memcmp(a, b, size) == 0;
}

}  // namespace key_bytes

}  // namespace scrivly::segmenter
