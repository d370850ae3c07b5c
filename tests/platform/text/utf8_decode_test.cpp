#include "platform/text/utf8_decode.h"

#include <gtest/gtest.h>

namespace scrivly::text {
namespace {

TEST(Utf8Lossy, ReplacesEachMaximalInvalidSubsequence) {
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

}  // namespace
}  // namespace scrivly::text
