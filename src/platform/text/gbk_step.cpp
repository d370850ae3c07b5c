// The gb18030 decoder's step. The two-byte table and the four-byte table below U+10000 come from
// gb18030_table.inc (tools/gb18030_table writes it); 0x80 and the four-byte sequences above U+FFFF
// follow from the decoder's rules alone.

#include <algorithm>
#include <cstdint>
#include <iterator>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/text/decode_step.h"
#include "platform/text/utf8_lead.h"

namespace scrivly::text::detail {

namespace {

struct Gb18030Run {
  std::uint32_t pointer;
  char32_t code_point;
  std::uint32_t length;
};

#include "platform/text/gb18030_table.inc"

constexpr std::size_t kFourBytePointersBelowPlane1 = 39420;
constexpr std::size_t kFirstPlane1Pointer = 189000;
constexpr std::size_t kLastPointer = 1237575;

constexpr std::size_t pointer_of(unsigned lead, unsigned trail) {
  return (lead - 0x81) * 190 + (trail - (trail < 0x7F ? 0x40 : 0x41));
}

// The code point of a two-byte code, or 0.
char32_t two_byte_code_point(std::size_t pointer) { return kTwoByteCodePoints[pointer]; }

// The code point of a four-byte pointer below kFourBytePointersBelowPlane1, or 0.
char32_t four_byte_code_point(std::size_t pointer) {
  const auto after = std::upper_bound(std::begin(kFourByteRuns), std::end(kFourByteRuns), pointer,
                                      [](std::size_t p, const Gb18030Run& run) { return p < run.pointer; });
  if (after == std::begin(kFourByteRuns)) return 0;
  const Gb18030Run& run = *std::prev(after);
  if (pointer >= run.pointer + run.length) return 0;
  return static_cast<char32_t>(run.code_point + (pointer - run.pointer));
}

bool every_two_byte_code_mapped() {
  static const bool mapped =
      std::find(std::begin(kTwoByteCodePoints), std::end(kTwoByteCodePoints), char16_t{0}) == std::end(kTwoByteCodePoints);
  return mapped;
}

bool is_lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool is_digit(unsigned char c) { return c >= 0x30 && c <= 0x39; }

}  // namespace

Step gbk_step(const unsigned char* p, std::size_t n) {
  const unsigned char first = p[0];
  if (first < 0x80) return {Step::Char, 1, first};
  if (first == 0x80) return {Step::Char, 1, 0x20AC};
  if (first == 0xFF) return {Step::Error, 1};
  if (n < 2) return {Step::NeedMore};
  const unsigned char second = p[1];
  if (is_digit(second)) {
    if (n < 3) return {Step::NeedMore};
    if (!is_lead(p[2])) return {Step::Error, 1};
    if (n < 4) return {Step::NeedMore};
    if (!is_digit(p[3])) return {Step::Error, 1};
    const std::size_t pointer = (((first - 0x81) * 10 + (second - 0x30)) * 126 + (p[2] - 0x81)) * 10 + (p[3] - 0x30);
    char32_t code_point = 0;
    if (pointer < kFourBytePointersBelowPlane1) {
      code_point = four_byte_code_point(pointer);
    } else if (pointer >= kFirstPlane1Pointer && pointer <= kLastPointer) {
      code_point = static_cast<char32_t>(0x10000 + pointer - kFirstPlane1Pointer);
    }
    if (code_point == 0) return {Step::Error, 1};
    return {Step::Char, 4, code_point};
  }
  const bool trail = (second >= 0x40 && second <= 0x7E) || (second >= 0x80 && second <= 0xFE);
  if (trail) {
    const char32_t code_point = two_byte_code_point(pointer_of(first, second));
    if (code_point != 0) return {Step::Char, 2, code_point};
  }
  // The lead byte is dropped; an ASCII second byte is read again.
  return {Step::Error, second < 0x80 ? std::size_t{1} : std::size_t{2}};
}

namespace {

#if defined(__SSE2__)
// Bytes at p[0, 16) read as a block: one bit per byte that is ASCII, and per byte in 0x81-0xFE
// (a lead byte, or a trail byte after one).
struct BlockKinds {
  unsigned ascii;
  unsigned high;
};

BlockKinds block_kinds(const unsigned char* p) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const auto ascii = static_cast<unsigned>(_mm_movemask_epi8(block)) ^ 0xFFFFu;
  // 0x81-0xFE are the bytes whose value minus 0x81 (wrapping) stays below 0x7E as signed bytes.
  const __m128i shifted = _mm_sub_epi8(block, _mm_set1_epi8(static_cast<char>(0x81)));
  const __m128i in_range = _mm_cmplt_epi8(_mm_xor_si128(shifted, _mm_set1_epi8(static_cast<char>(0x80))),
                                          _mm_set1_epi8(static_cast<char>(0x80 + 0x7E)));
  return {ascii, static_cast<unsigned>(_mm_movemask_epi8(in_range))};
}

// How far the valid prefix surely goes from p, a character start with 16 bytes readable, when
// every two-byte code is mapped: the run of ASCII bytes there, or the whole two-byte codes of
// the run of high bytes there; 0 when a single step must decide.
std::size_t block_run(const unsigned char* p) {
  const BlockKinds kinds = block_kinds(p);
  if (kinds.ascii == 0xFFFF || kinds.high == 0xFFFF) return 16;
  if (kinds.ascii & 1) return static_cast<std::size_t>(__builtin_ctz(~kinds.ascii));
  if (kinds.high & 1) return static_cast<std::size_t>(__builtin_ctz(~kinds.high)) & ~std::size_t{1};
  return 0;
}
#endif

}  // namespace

std::size_t valid_gbk_prefix(const unsigned char* p, std::size_t n) {
  const bool all_mapped = every_two_byte_code_mapped();
  std::size_t i = 0;
  while (i < n) {
#if defined(__SSE2__)
    if (all_mapped && i + 16 <= n) {
      if (const std::size_t run = block_run(p + i); run > 0) {
        i += run;
        continue;
      }
    }
#endif
    if (eight_ascii_bytes_at(p, i, n)) {
      i += 8;
      continue;
    }
    const unsigned char first = p[i];
    if (first < 0x80) {
      ++i;
      continue;
    }
    if (!is_lead(first) || i + 1 >= n) return i;
    const unsigned char second = p[i + 1];
    const bool trail = (second >= 0x40 && second <= 0x7E) || (second >= 0x80 && second <= 0xFE);
    if (!trail || two_byte_code_point(pointer_of(first, second)) == 0) return i;
    i += 2;
  }
  return i;
}

}  // namespace scrivly::text::detail
