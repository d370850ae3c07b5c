#include "platform/text/display_text.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivly::text {
namespace {

TEST(SanitizeForDisplay, ReplacesControlCharactersButLineFeeds) {
  const std::string fffd = "\xEF\xBF\xBD";
  const std::pair<std::string, std::string> cases[] = {
      {"书名 title", "书名 title"},
      {"a\tb", "a    b"},
      {"\x1b[31mred\x1b[0m", fffd + "[31mred" + fffd + "[0m"},
      {"bell\a, nul" + std::string(1, '\0') + ", cr\r", "bell" + fffd + ", nul" + fffd + ", cr" + fffd},
      {"one\ntwo", "one\ntwo"},
      {"csi \xC2\x9B" "2J, nel \xC2\x85, nbsp \xC2\xA0", "csi " + fffd + "2J, nel " + fffd + ", nbsp \xC2\xA0"},
      {"del \x7F stays", "del \x7F stays"},
      {"lone \xC2", "lone \xC2"},
      {"", ""},
      // Eight bytes are looked at together: controls at each place in and across those words.
      {"12345678\x01", "12345678" + fffd},
      {"1234567\xC2\x85 tail", "1234567" + fffd + " tail"},
      {"\x1f" "234567\n9abcdef", fffd + "234567\n9abcdef"},
      {"line one\nline two\n第三行\n", "line one\nline two\n第三行\n"},
      {"1234567\xC2\xA0 is no control", "1234567\xC2\xA0 is no control"},
  };
  for (const auto& [input, shown] : cases) {
    EXPECT_EQ(sanitize_for_display(input), shown) << input;
    EXPECT_EQ(needs_sanitizing(input), input != shown) << input;
    std::string in_place = input;
    sanitize_for_display_in_place(in_place);
    EXPECT_EQ(in_place, shown) << input;
  }
}

// Every byte at every place of a text that the check takes sixteen, eight and one byte at a
// time, alone and before a C1's second byte.
TEST(SanitizeForDisplay, NeedsSanitizingAgreesWithEachByte) {
  for (int byte = 0; byte < 256; ++byte) {
    for (std::size_t at = 0; at < 25; ++at) {
      for (const char follower : {'a', '\x85'}) {
        std::string s(26, 'a');
        s[at] = static_cast<char>(byte);
        s[at + 1] = follower;
        const bool control = (byte < 0x20 && byte != '\n') || (byte == 0xC2 && follower == '\x85');
        EXPECT_EQ(needs_sanitizing(s), control) << "byte " << byte << " at " << at;
      }
    }
  }
}

}  // namespace
}  // namespace scrivly::text
