#pragma once
// One decoding step of each encoding: the character at the start of some bytes, an error, or the
// news that the bytes end inside a sequence. Internal to the decoder.

#include <cstddef>

#include "platform/text/encoding.h"

namespace scrivly::text::detail {

struct Step {
  enum Kind { Char, Error, NeedMore } kind = Error;
  std::size_t consumed = 0;  // bytes used (for Error: the bytes dropped; the rest is read again)
  char32_t code_point = 0;
};

// n > 0.
Step utf8_step(const unsigned char* p, std::size_t n);
Step gbk_step(const unsigned char* p, std::size_t n);
Step utf16_step(const unsigned char* p, std::size_t n, bool big_endian);

inline Step decode_step(Encoding encoding, const unsigned char* p, std::size_t n) {
  switch (encoding) {
    case Encoding::Utf8: return utf8_step(p, n);
    case Encoding::Gbk: return gbk_step(p, n);
    case Encoding::Utf16Le: return utf16_step(p, n, false);
    case Encoding::Utf16Be: return utf16_step(p, n, true);
  }
  return utf8_step(p, n);
}

// Bytes at the start of p[0..n) that are whole valid UTF-8 characters.
std::size_t valid_utf8_prefix(const unsigned char* p, std::size_t n);
// Bytes at the start of p[0..n) that are whole valid one- or two-byte GBK characters (other than
// 0x80); the others are left to gbk_step.
std::size_t valid_gbk_prefix(const unsigned char* p, std::size_t n);

}  // namespace scrivly::text::detail
