// The gb18030 decoder's step. The two-byte table and the four-byte table below U+10000 are taken
// once from the C library's "GB18030" converter; 0x80 and the four-byte sequences above U+FFFF
// follow from the decoder's rules alone.

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/text/decode_step.h"
#include "platform/text/utf8_lead.h"

namespace scrivly::text::detail {

namespace {

constexpr std::size_t kTwoBytePointers = 126 * 190;
constexpr std::size_t kFourBytePointersBelowPlane1 = 39420;
constexpr std::size_t kFirstPlane1Pointer = 189000;
constexpr std::size_t kLastPointer = 1237575;

struct GbkTables {
  std::array<char32_t, kTwoBytePointers> two_byte{};                // 0 where none
  std::array<char32_t, kFourBytePointersBelowPlane1> four_byte{};  // 0 where none
  bool every_two_byte_code_mapped = false;
};

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

// The code point the converter gives for one whole sequence, or 0.
char32_t convert_one(iconv_t cd, const unsigned char* bytes, std::size_t size) {
  char in[4];
  std::memcpy(in, bytes, size);
  unsigned char out[8];
  char* in_ptr = in;
  char* out_ptr = reinterpret_cast<char*>(out);
  std::size_t in_left = size;
  std::size_t out_left = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1) || in_left != 0 ||
      sizeof out - out_left != 4) {
    return 0;
  }
  return static_cast<char32_t>(out[0]) | static_cast<char32_t>(out[1]) << 8 | static_cast<char32_t>(out[2]) << 16 |
         static_cast<char32_t>(out[3]) << 24;
}

// Two-byte codes that the converter maps beyond U+FFFF and the decoder to private-use characters.
struct PrivateUseCode {
  std::size_t pointer;
  char32_t code_point;
};
constexpr std::size_t pointer_of(unsigned lead, unsigned trail) {
  return (lead - 0x81) * 190 + (trail - (trail < 0x7F ? 0x40 : 0x41));
}
constexpr PrivateUseCode kPrivateUseCodes[] = {
    {pointer_of(0xFE, 0x51), 0xE816}, {pointer_of(0xFE, 0x52), 0xE817}, {pointer_of(0xFE, 0x53), 0xE818},
    {pointer_of(0xFE, 0x6C), 0xE831}, {pointer_of(0xFE, 0x76), 0xE83B}, {pointer_of(0xFE, 0x91), 0xE855},
};

GbkTables build_tables() {
  GbkTables tables;
  iconv_t cd = iconv_open("UTF-32LE", "GB18030");
  if (cd == reinterpret_cast<iconv_t>(-1)) return tables;  // every multi-byte sequence an error
  std::unique_ptr<void, IconvCloser> closer(cd);
  for (std::size_t pointer = 0; pointer < kTwoBytePointers; ++pointer) {
    const std::size_t trail = pointer % 190;
    const unsigned char bytes[2] = {static_cast<unsigned char>(0x81 + pointer / 190),
                                    static_cast<unsigned char>(trail + (trail < 0x3F ? 0x40 : 0x41))};
    tables.two_byte[pointer] = convert_one(cd, bytes, 2);
  }
  for (std::size_t pointer = 0; pointer < kFourBytePointersBelowPlane1; ++pointer) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(0x81 + pointer / 12600),
                                    static_cast<unsigned char>(0x30 + pointer / 1260 % 10),
                                    static_cast<unsigned char>(0x81 + pointer / 10 % 126),
                                    static_cast<unsigned char>(0x30 + pointer % 10)};
    tables.four_byte[pointer] = convert_one(cd, bytes, 4);
  }
  for (const PrivateUseCode& code : kPrivateUseCodes) tables.two_byte[code.pointer] = code.code_point;
  tables.every_two_byte_code_mapped =
      std::find(tables.two_byte.begin(), tables.two_byte.end(), char32_t{0}) == tables.two_byte.end();
  tables.four_byte[7457] = 0xE7C7;
  return tables;
}

const GbkTables& gbk_tables() {
  static const GbkTables tables = build_tables();
  return tables;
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
      code_point = gbk_tables().four_byte[pointer];
    } else if (pointer >= kFirstPlane1Pointer && pointer <= kLastPointer) {
      code_point = static_cast<char32_t>(0x10000 + pointer - kFirstPlane1Pointer);
    }
    if (code_point == 0) return {Step::Error, 1};
    return {Step::Char, 4, code_point};
  }
  const bool trail = (second >= 0x40 && second <= 0x7E) || (second >= 0x80 && second <= 0xFE);
  if (trail) {
    const char32_t code_point = gbk_tables().two_byte[pointer_of(first, second)];
    if (code_point != 0) return {Step::Char, 2, code_point};
  }
  // The lead byte is dropped; an ASCII second byte is read again.
  return {Step::Error, second < 0x80 ? std::size_t{1} : std::size_t{2}};
}

namespace {

#if defined(__SSE2__)
// Whether the sixteen bytes at p are all ASCII, or all in 0x81-0xFE (eight whole two-byte codes
// when p starts a character and every two-byte code is mapped).
bool sixteen_ascii_or_high_bytes(const unsigned char* p, bool& high) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  if (_mm_movemask_epi8(block) == 0) {
    high = false;
    return true;
  }
  // 0x81-0xFE are the bytes whose value minus 0x81 (wrapping) stays below 0x7E as signed bytes.
  const __m128i shifted = _mm_sub_epi8(block, _mm_set1_epi8(static_cast<char>(0x81)));
  const __m128i in_range = _mm_cmplt_epi8(_mm_xor_si128(shifted, _mm_set1_epi8(static_cast<char>(0x80))),
                                          _mm_set1_epi8(static_cast<char>(0x80 + 0x7E)));
  high = true;
  return _mm_movemask_epi8(in_range) == 0xFFFF;
}
#endif

}  // namespace

std::size_t valid_gbk_prefix(const unsigned char* p, std::size_t n) {
  const GbkTables& tables = gbk_tables();
  std::size_t i = 0;
  while (i < n) {
#if defined(__SSE2__)
    bool high = false;
    if (i + 16 <= n && sixteen_ascii_or_high_bytes(p + i, high) && (!high || tables.every_two_byte_code_mapped)) {
      i += 16;
      continue;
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
    if (!trail || tables.two_byte[pointer_of(first, second)] == 0) return i;
    i += 2;
  }
  return i;
}

}  // namespace scrivly::text::detail
