/*
 * Checks that lossy decoding replaces invalid bytes with U+FFFD and that encoding writes the right
 * bytes for each length.
 */
#include "platform/text/utf8.h"

#include <gtest/gtest.h>

namespace scrivly::text {
namespace {

TEST(Utf8Lossy, ReplacesEachMaximalInvalidSubsequence) {
  // U+FFFD in UTF-8.
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plain ascii", "plain ascii"},
      {"中文", "中文"},
      {"a\xFF" "b", "a" + r + "b"},
      {"\xE4\xB8", r},                       // truncated 3-byte sequence: one replacement
      {"\xE4\xB8x", r + "x"},
      {"\xC0\x80", r + r},                   // overlong forms are two invalid bytes
      {"\xED\xA0\x80", r + r + r},           // surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},   // above U+10FFFF
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\x80\x80", r + r},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_utf8_lossy(c.in), c.out) << c.in;
}

TEST(Utf8Encode, EachSequenceLength) {
  std::string out;
  // One code point for each length from one to four bytes, ten bytes in all.
  for (char32_t cp : {U'a', U'\u00e9', U'\u4e2d', U'\U0001F600'}) append_utf8(out, cp);
  EXPECT_EQ(out, "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
  // Valid text passes through lossy decoding unchanged, so this also shows that the encoder's
  // output is valid.
  EXPECT_EQ(decode_utf8_lossy(out), out);
}

}  // namespace
}  // namespace scrivly::text
