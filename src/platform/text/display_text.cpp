#include "platform/text/display_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdint>
#include <cstring>

namespace scrivly::text {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the control character at s[i] (1 for C0, 2 for a C1 in UTF-8), or 0.
std::size_t control_length(std::string_view s, std::size_t i) {
  const auto byte = static_cast<unsigned char>(s[i]);
  if (byte < 0x20) return byte == '\n' ? 0 : 1;
  if (byte == 0xC2 && i + 1 < s.size()) {
    const auto next = static_cast<unsigned char>(s[i + 1]);
    if (next >= 0x80 && next <= 0x9F) return 2;
  }
  return 0;
}

// Per byte of `word`, exactly: 0x80 where the byte is below 0x20 (line feeds aside) or is 0xC2
// (a C1's lead), 0 elsewhere.
std::uint64_t control_candidates(std::uint64_t word) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  // A byte's high bit, or whether its low seven bits reach `bound`: no carry crosses bytes.
  auto at_least = [](std::uint64_t w, std::uint8_t bound) { return w | ((w & kLow7) + kOnes * (0x80 - bound)); };
  auto zero_bytes = [&](std::uint64_t w) { return ~(w | ((w & kLow7) + kLow7)) & kHigh; };
  const std::uint64_t below_space = ~at_least(word, 0x20) & kHigh;
  const std::uint64_t feeds = zero_bytes(word ^ (kOnes * '\n'));
  return (below_space & ~feeds) | zero_bytes(word ^ (kOnes * 0xC2));
}

}  // namespace

bool needs_sanitizing(std::string_view s) {
  // Sixteen (or eight) bytes at a time; only a block with a candidate is looked at byte by byte.
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i below_space = _mm_set1_epi8(0x1F);
  const __m128i feed = _mm_set1_epi8('\n');
  const __m128i c1_lead = _mm_set1_epi8(static_cast<char>(0xC2));
  for (; i + 16 <= s.size(); i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
    const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(bytes, below_space), bytes);
    const __m128i candidates =
        _mm_or_si128(_mm_andnot_si128(_mm_cmpeq_epi8(bytes, feed), low), _mm_cmpeq_epi8(bytes, c1_lead));
    if (_mm_movemask_epi8(candidates) == 0) continue;
    for (std::size_t k = i; k < i + 16; ++k)
      if (control_length(s, k) > 0) return true;
  }
#endif
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    if (control_candidates(word) == 0) continue;
    for (std::size_t k = i; k < i + 8; ++k)
      if (control_length(s, k) > 0) return true;
  }
  for (; i < s.size(); ++i)
    if (control_length(s, i) > 0) return true;
  return false;
}

std::string sanitize_for_display(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = control_length(s, i);
    if (n == 0) {
      out.push_back(s[i++]);
      continue;
    }
    out.append(s[i] == '\t' ? kTabReplacement : kReplacement);
    i += n;
  }
  return out;
}

void sanitize_for_display_in_place(std::string& s) {
  if (needs_sanitizing(s)) s = sanitize_for_display(s);
}

}  // namespace scrivly::text
