/*
 * Decodes single characters from the front of UTF-8 or UTF-16 bytes, and measures how much of a
 * buffer is valid UTF-8. A step yields a character or an error with the number of bytes to advance
 * by, or asks for more input. On x86 with SSSE3, the prefix check first passes over 16-byte
 * blocks, then backs up to a character start and lets the scalar loop, built on utf8_step, find
 * the exact end.
 */
#include <cstdint>
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#endif

#include "platform/text/decode_step.h"
#include "platform/text/utf8_lead.h"

namespace scrivly::text::detail {

namespace {

bool is_continuation(unsigned char c) { return is_utf8_continuation(c); }

}  // namespace

// Reads p[0] at once, so n must be at least 1.
Step utf8_step(const unsigned char* p, std::size_t n) {
  const Utf8Lead lead = utf8_lead(p[0]);
  if (lead.length == 0) return {Step::Error, 1};
  if (lead.length == 1) return {Step::Char, 1, p[0]};
  // Keeps the lead's payload bits. For E4 B8 AD the mask is 0x0F, giving 4, then 0x138, then
  // 0x4E2D.
  char32_t code_point = p[0] & (0xFF >> (lead.length + 1));
  for (std::size_t i = 1; i < lead.length; ++i) {
    if (i >= n) return {Step::NeedMore};
    const unsigned char c = p[i];
    // Only the second byte's range depends on the lead.
    const bool ok = i == 1 ? (c >= lead.second_min && c <= lead.second_max) : is_continuation(c);
    // The offending byte is not consumed: E4 41 gives an error of length 1, and 41 is decoded
    // next.
    if (!ok) return {Step::Error, i};
    code_point = code_point << 6 | (c & 0x3F);
  }
  return {Step::Char, lead.length, code_point};
}

Step utf16_step(const unsigned char* p, std::size_t n, bool big_endian) {
  auto unit_at = [&](std::size_t i) -> char32_t {
    return big_endian ? (p[i] << 8 | p[i + 1]) : (p[i + 1] << 8 | p[i]);
  };
  if (n < 2) return {Step::NeedMore};
  const char32_t unit = unit_at(0);
  if (unit < 0xD800 || unit > 0xDFFF) return {Step::Char, 2, unit};
  // A low surrogate with no high one before it.
  if (unit >= 0xDC00) return {Step::Error, 2};
  if (n < 4) return {Step::NeedMore};
  const char32_t low = unit_at(2);
  // Consumes only the high surrogate, so the unit after it is judged again on its own.
  if (low < 0xDC00 || low > 0xDFFF) return {Step::Error, 2};
  // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
  return {Step::Char, 4, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)};
}

namespace {

std::size_t scalar_valid_utf8_prefix(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    if (eight_ascii_bytes_at(p, i, n)) {
      i += 8;
      continue;
    }
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The common three-byte case first.
    if (c >= 0xE1 && c <= 0xEC && i + 3 <= n && is_continuation(p[i + 1]) && is_continuation(p[i + 2])) {
      // Leads E1 to EC accept any continuation byte second, so two plain checks are enough; E0 and
      // ED, with narrower ranges, go through utf8_step.
      i += 3;
      continue;
    }
    const Step step = utf8_step(p + i, n - i);
    // NeedMore stops here too, so a character cut off by the end of the buffer is not counted.
    if (step.kind != Step::Char) return i;
    i += step.consumed;
  }
  return i;
}

#if defined(__x86_64__) || defined(__i386__)

// The block check of Keiser and Lemire ("Validating UTF-8 in less than one instruction per
// byte"): each byte is judged with the three before it through three nibble tables. Gives the
// length of the prefix made of 16-byte blocks that hold no error; a sequence cut by the end of
// that prefix is not judged.
__attribute__((target("ssse3"))) std::size_t checked_blocks(const unsigned char* p, std::size_t n) {
  // One bit per kind of error; it survives the AND of the three lookups only if all three nibbles
  // allow it. kTooLarge1000 and kOverlong4 can share a bit: both need a lead of F and a second
  // nibble of 8, and either is an error.
  constexpr char kTooShort = 1 << 0, kTooLong = 1 << 1, kOverlong3 = 1 << 2, kTooLarge = 1 << 3,
                 kSurrogate = 1 << 4, kOverlong2 = 1 << 5, kTooLarge1000 = 1 << 6, kOverlong4 = 1 << 6;
  // Two continuation bytes in a row are not wrong in themselves; the XOR in the loop decides.
  constexpr char kTwoConts = static_cast<char>(1 << 7);
  // These three do not depend on the first byte's low nibble, so each entry of byte_1_low carries
  // them.
  constexpr char kCarry = kTooShort | kTooLong | kTwoConts;
  // For ED A0 the tables are read at E, D and A, and only kSurrogate is set in all three.
  const __m128i byte_1_high = _mm_setr_epi8(
      kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoConts, kTwoConts,
      kTwoConts, kTwoConts, kTooShort | kOverlong2, kTooShort, kTooShort | kOverlong3 | kSurrogate,
      kTooShort | kTooLarge | kTooLarge1000 | kOverlong4);
  const __m128i byte_1_low = _mm_setr_epi8(
      kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry, kCarry | kTooLarge,
      kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
      kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
      kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
      kCarry | kTooLarge | kTooLarge1000 | kSurrogate, kCarry | kTooLarge | kTooLarge1000,
      kCarry | kTooLarge | kTooLarge1000);
  const __m128i byte_2_high = _mm_setr_epi8(
      kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
      kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4,
      kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge,
      kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
      kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge, kTooShort, kTooShort, kTooShort, kTooShort);
  const __m128i nibble = _mm_set1_epi8(0x0F);
  // The shift works on 16-bit lanes and drags in bits of the neighbouring byte, which the mask
  // removes.
  auto high_nibbles = [&](__m128i v) { return _mm_and_si128(_mm_srli_epi16(v, 4), nibble); };
  // Zero bytes stand in before the first block, so a continuation byte at the very start is
  // flagged as kTooLong.
  __m128i previous = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // Each position gets the byte one before it, the first taking the last byte of the previous
    // block; prev2 and prev3 reach two and three back.
    const __m128i prev1 = _mm_alignr_epi8(input, previous, 15);
    const __m128i prev2 = _mm_alignr_epi8(input, previous, 14);
    const __m128i prev3 = _mm_alignr_epi8(input, previous, 13);
    const __m128i special = _mm_and_si128(
        _mm_and_si128(_mm_shuffle_epi8(byte_1_high, high_nibbles(prev1)),
                      _mm_shuffle_epi8(byte_1_low, _mm_and_si128(prev1, nibble))),
        _mm_shuffle_epi8(byte_2_high, high_nibbles(input)));
    // The saturating subtraction leaves the top bit set only for leads that reach this far: E0 -
    // 60 is 80, but DF - 60 is 7F.
    const __m128i third = _mm_subs_epu8(prev2, _mm_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m128i fourth = _mm_subs_epu8(prev3, _mm_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m128i must_continue = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
    // The top bit cancels where a third or fourth byte is due and two continuations are found.
    // Either one without the other stays as an error, as do the remaining bits.
    const __m128i error = _mm_xor_si128(must_continue, special);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(error, _mm_setzero_si128())) != 0xFFFF) break;
    previous = input;
  }
  return i;
}

bool has_ssse3() {
  static const bool supported = __builtin_cpu_supports("ssse3");
  return supported;
}

#endif

}  // namespace

std::size_t valid_utf8_prefix(const unsigned char* p, std::size_t n) {
  std::size_t start = 0;
#if defined(__x86_64__) || defined(__i386__)
  // The SSSE3 code must not run on a processor without those instructions; short inputs go
  // straight to the scalar loop.
  if (n >= 64 && has_ssse3()) {
    const std::size_t checked = checked_blocks(p, n);
    // An error shows in the block of the byte that reveals it, at most three bytes after the
    // lead byte it comes from: the scalar step goes on from the last lead byte before `checked`.
    start = checked;
    // With checked at 64, E4 at 62 and B8 at 63, start becomes 62. An ASCII byte ends the search
    // with start unchanged, and so do three continuation bytes, which complete a four-byte
    // character.
    for (std::size_t back = 1; back <= 3 && back <= checked; ++back) {
      const unsigned char c = p[checked - back];
      if (is_continuation(c)) continue;
      if (c >= 0x80) start = checked - back;
      break;
    }
  }
#endif
  return start + scalar_valid_utf8_prefix(p + start, n - start);
}

}  // namespace scrivly::text::detail
