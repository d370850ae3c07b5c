#pragma once
// Display width of UTF-8 text in terminal columns, measured per grapheme cluster.
//
// A cluster is as wide as its widest code point (East Asian wide and fullwidth: 2, combining
// marks and other zero-width code points: 0, the rest: 1), clamped to 0..2. Control characters
// are 0 wide. A byte that is not part of valid UTF-8 is a cluster of its own, 1 column wide.

#include <cstddef>
#include <string_view>
#include <type_traits>

namespace scrivly::text {

struct Grapheme {
  std::string_view text;  // the cluster's bytes inside the measured string
  int width = 0;          // 0, 1 or 2 columns
  bool valid = true;      // false for a lone byte that is not UTF-8
  bool control = false;   // a control character (C0, DEL, C1): never drawn as is
};

namespace detail {
// grapheme_at past its inline ASCII case.
Grapheme grapheme_at_slow(std::string_view s, std::size_t start);
}  // namespace detail

namespace detail {
// A CJK unified ideograph (U+4E00 to U+9FFF: always two columns, never joined by what follows)
// encoded at s[i], i + 2 < s.size().
inline bool is_cjk_ideograph_at(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]), b1 = static_cast<unsigned char>(s[i + 1]),
             b2 = static_cast<unsigned char>(s[i + 2]);
  return b0 >= 0xe4 && b0 <= 0xe9 && (b1 & 0xc0) == 0x80 && (b2 & 0xc0) == 0x80 && (b0 > 0xe4 || b1 >= 0xb8);
}
}  // namespace detail

// The cluster starting at byte `start` of `s` (start < s.size()). A printable ASCII character
// or a CJK ideograph followed by either (or by nothing) is a cluster of its own, found inline:
// most text drawn is that.
inline Grapheme grapheme_at(std::string_view s, std::size_t start) {
  const auto byte = static_cast<unsigned char>(s[start]);
  auto next_is_plain = [&](std::size_t next) {
    return next >= s.size() || static_cast<unsigned char>(s[next]) < 0x80 ||
           (next + 2 < s.size() && detail::is_cjk_ideograph_at(s, next));
  };
  if (byte >= 0x20 && byte < 0x7f && next_is_plain(start + 1)) return Grapheme{s.substr(start, 1), 1, true, false};
  if (byte >= 0xe4 && start + 2 < s.size() && detail::is_cjk_ideograph_at(s, start) && next_is_plain(start + 3))
    return Grapheme{s.substr(start, 3), 2, true, false};
  return detail::grapheme_at_slow(s, start);
}

// Width of one cluster (the whole of `cluster` is taken as one).
int grapheme_width(std::string_view cluster);

// Sum of the widths of the clusters of `s`.
std::size_t display_width(std::string_view s);

// Calls f(const Grapheme&) for each cluster of `s` in order; stops early when f returns false
// (f may also return void).
template <class F>
void for_each_grapheme(std::string_view s, F&& f) {
  std::size_t pos = 0;
  while (pos < s.size()) {
    Grapheme g = grapheme_at(s, pos);
    pos += g.text.size();
    if constexpr (std::is_same_v<decltype(f(g)), bool>) {
      if (!f(g)) return;
    } else {
      f(g);
    }
  }
}

}  // namespace scrivly::text
