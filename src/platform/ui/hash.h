#pragma once
// hash_of(values...): a 64-bit hash of several values for dependency keys (use_async_effect).
// Equal values give equal hashes within one process; the mixing makes the order matter.

#include <cstdint>
#include <functional>

namespace scrivly::ui {

inline std::uint64_t hash_mix(std::uint64_t seed, std::uint64_t value) {
  // splitmix64 finaliser over the combined value
  std::uint64_t z = seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

template <class... T>
std::uint64_t hash_of(const T&... values) {
  std::uint64_t h = 0x6a09e667f3bcc909ULL;
  ((h = hash_mix(h, static_cast<std::uint64_t>(std::hash<T>{}(values)))), ...);
  return h;
}

}  // namespace scrivly::ui
