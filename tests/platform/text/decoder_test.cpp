/*
 * Tests the decoder against tables of bytes and expected text, and tests the prefix scanners
 * against a judgement made one character at a time. The table in decode_cases() serves two tests,
 * which feed each row to a Decoder whole and then in small pieces, with an output string and
 * without, and expect the same result. Two smaller tables cover how an encoding is chosen, by byte
 * order mark and by label. The prefix tests list no expected values: they build many inputs and
 * compare two ways of finding where valid text ends.
 */
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/decoder.h"
#include "platform/text/decode_step.h"
#include "platform/text/encoding.h"
#include "platform/text/utf8.h"

namespace scrivly::text {
namespace {

struct DecodeCase {
  const char* name;
  Encoding encoding;
  // The UTF-16 rows pass a length because their bytes include zeros: built from a plain literal,
  // D8 40 00 41 would end after two bytes.
  std::string bytes;
  std::string text;  // with U+FFFD for each error
  bool malformed;
};

// An error uses up as little as it can, and the bytes after it are read again. In 84 31 A5 30 the
// code maps to nothing, so 84 alone becomes U+FFFD, 31 is read again as "1", and A5 30, a longer
// code cut off by the end, gives a single U+FFFD.
const std::vector<DecodeCase>& decode_cases() {
  static const std::vector<DecodeCase> cases = {
      {"utf8 chinese", Encoding::Utf8, "第一章 abc", "第一章 abc", false},
      {"utf8 truncated at end", Encoding::Utf8, "a\xE7\xAC", "a\uFFFD", true},
      {"utf8 bad continuation read again", Encoding::Utf8, "\xE7" "A", "\uFFFD" "A", true},
      {"utf8 surrogate", Encoding::Utf8, "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD", true},
      {"utf8 four bytes", Encoding::Utf8, "\xF0\xA0\x80\x80", "\U00020000", false},
      {"gbk two bytes", Encoding::Gbk, "\xB5\xDA\xD2\xBB\xD5\xC2", "第一章", false},
      {"gbk long run then an error", Encoding::Gbk, "abcdefgh\xB5\xDA\xD2\xBB\xD5\xC2\xB5\xDA" "abcdefgh\xA1",
       "abcdefgh第一章第abcdefgh\uFFFD", true},
      {"gbk 0xFF inside a long two-byte run", Encoding::Gbk,
       "\xB5\xDA\xD2\xBB\xD5\xC2\xB5\xDA\xD2\xBB\xD5\xC2\xB5\xDA\xD2\xFF", "第一章第一章第\uFFFD", true},
      {"gbk long run cut in a two-byte code", Encoding::Gbk,
       "a\xB5\xDA\xD2\xBB\xD5\xC2\xB5\xDA\xD2\xBB\xD5\xC2\xB5\xDA\xD2\xBB\xD5\xC2\xB5",
       "a第一章第一章第一章\uFFFD", true},
      {"gbk lead before a byte that is no trail", Encoding::Gbk, "\xB5\xFF" "a", "\uFFFD" "a", true},
      {"gbk 0x80 is the euro sign", Encoding::Gbk, "\x80", "\u20AC", false},
      {"gbk 0xFF", Encoding::Gbk, "a\xFF" "b", "a\uFFFD" "b", true},
      {"gbk lone lead at end", Encoding::Gbk, "a\xB5", "a\uFFFD", true},
      {"gbk lead before ASCII keeps the ASCII", Encoding::Gbk, "\xB5 A", "\uFFFD A", true},
      {"gbk four bytes plane 2", Encoding::Gbk, "\x95\x32\x82\x36", "\U00020000", false},
      {"gbk four bytes BMP", Encoding::Gbk, "\x81\x30\x81\x30", "\u0080", false},
      {"gbk four bytes unmapped pointer", Encoding::Gbk, "\x84\x31\xA5\x30", "\uFFFD" "1\uFFFD", true},
      {"gbk truncated four bytes", Encoding::Gbk, "\x81\x30\x81", "\uFFFD", true},
      {"gbk bad fourth byte", Encoding::Gbk, "\x81\x30\x81\x41", "\uFFFD" "0丄", true},
      {"utf16le", Encoding::Utf16Le, std::string("\x2C\x7B\x0A\x00", 4), "第\n", false},
      {"utf16be surrogate pair", Encoding::Utf16Be, std::string("\xD8\x40\xDC\x00", 4), "\U00020000", false},
      {"utf16be lone high surrogate", Encoding::Utf16Be, std::string("\xD8\x40\x00\x41", 4), "\uFFFD" "A", true},
      {"utf16le odd byte at end", Encoding::Utf16Le, std::string("A\x00" "B", 3), "A\uFFFD", true},
  };
  return cases;
}

TEST(Decoder, WholeInput) {
  for (const DecodeCase& c : decode_cases()) {
    Decoder decoder(c.encoding);
    std::string text;
    decoder.decode(c.bytes, true, &text);
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(decoder.malformed(), c.malformed) << c.name;
    // With no output string the flag is the sole result, and it must match the one found while
    // writing text.
    Decoder check_only(c.encoding);
    check_only.decode(c.bytes, true, nullptr);
    EXPECT_EQ(check_only.malformed(), c.malformed) << c.name << " checked only";
  }
}

TEST(Decoder, PiecesOfEverySizeGiveTheSameResult) {
  for (const DecodeCase& c : decode_cases()) {
    // No piece holds a whole four-byte code, so the decoder has to carry unfinished bytes from one
    // call to the next.
    for (std::size_t piece = 1; piece <= 3; ++piece) {
      Decoder decoder(c.encoding);
      std::string text;
      for (std::size_t at = 0; at < c.bytes.size(); at += piece) {
        decoder.decode(std::string_view(c.bytes).substr(at, piece), false, &text);
      }
      // An empty last call marks the end. Until then a lone lead such as the B5 in "a\xB5" could
      // still be completed, so only here can it become U+FFFD.
      decoder.decode({}, true, &text);
      EXPECT_EQ(text, c.text) << c.name << " in pieces of " << piece;
      EXPECT_EQ(decoder.malformed(), c.malformed) << c.name << " in pieces of " << piece;

      Decoder check_only(c.encoding);
      for (std::size_t at = 0; at < c.bytes.size(); at += piece) {
        check_only.decode(std::string_view(c.bytes).substr(at, piece), false, nullptr);
      }
      check_only.decode({}, true, nullptr);
      EXPECT_EQ(check_only.malformed(), c.malformed) << c.name << " checked in pieces of " << piece;
    }
  }
}

// The mark wins over the encoding passed in and is left out of the text. Gbk, the one passed in,
// applies to the rows without a mark, the empty input among them.
TEST(Decoder, ByteOrderMarkChoosesTheEncoding) {
  struct Case {
    std::string bytes;
    Encoding encoding;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"\xEF\xBB\xBF" "a", Encoding::Utf8, "a"},
      {std::string("\xFF\xFE" "a\x00", 4), Encoding::Utf16Le, "a"},
      {std::string("\xFE\xFF\x00" "a", 4), Encoding::Utf16Be, "a"},
      {"\xB5\xDA", Encoding::Gbk, "第"},
      {"", Encoding::Gbk, ""},
  };
  for (const Case& c : cases) {
    DecodedText decoded = decode_with_bom(c.bytes, Encoding::Gbk);
    EXPECT_EQ(decoded.encoding, c.encoding) << c.text;
    EXPECT_EQ(decoded.text, c.text);
    EXPECT_FALSE(decoded.malformed);
  }
}

// A label can be known to the standard and still have no decoder here: "latin1" names windows-1252
// but gives no Encoding. Outer spaces and letter case don't matter, while the inner space in "utf
// 8" makes it unknown.
TEST(EncodingLabels, FollowTheStandardTable) {
  struct Case {
    const char* label;
    std::optional<std::string_view> standard;
    std::optional<Encoding> decodable;
  };
  const std::vector<Case> cases = {
      {" utf8 ", "UTF-8", Encoding::Utf8},        {"gbk", "GBK", Encoding::Gbk},
      {"GB2312", "GBK", Encoding::Gbk},           {"unicode", "UTF-16LE", Encoding::Utf16Le},
      {"utf-16be", "UTF-16BE", Encoding::Utf16Be}, {"latin1", "windows-1252", std::nullopt},
      {"gb18030", "gb18030", std::nullopt},       {"Shift_JIS", "Shift_JIS", std::nullopt},
      {"hz-gb-2312", "replacement", std::nullopt}, {"utf 8", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(standard_encoding_for_label(c.label), c.standard) << c.label;
    EXPECT_EQ(encoding_for_label(c.label), c.decodable) << c.label;
  }
}

}  // namespace
}  // namespace scrivly::text

namespace scrivly::text {
namespace {

// The valid prefix is whole valid UTF-8, and what follows it starts no valid character.
void expect_valid_prefix_of(const std::string& bytes) {
  const std::size_t k = detail::valid_utf8_prefix(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  // This check fails if the prefix is too long, the one below if it stops too early. A failed
  // ASSERT leaves only this helper, so the loops that call it go on.
  ASSERT_TRUE(is_valid_utf8(bytes.substr(0, k))) << k;
  if (k < bytes.size()) {
    ASSERT_EQ(utf8_sequence_length(std::string_view(bytes).substr(k)), 0u) << "at " << k;
  }
}

TEST(Utf8Prefix, EverySequenceAtEveryOffsetOfLongText) {
  const std::string valid = "第一章 abc 出发了，他说：“好的。”𠀀éz第二章 defghij 到达";
  std::vector<std::string> sequences;
  for (unsigned a = 0x80; a <= 0xFF; ++a) {
    sequences.push_back(std::string(1, static_cast<char>(a)));
    for (unsigned b : {0x00u, 0x7Fu, 0x80u, 0x8Fu, 0x90u, 0x9Fu, 0xA0u, 0xBFu, 0xC0u, 0xFFu}) {
      sequences.push_back(std::string{static_cast<char>(a), static_cast<char>(b)});
      sequences.push_back(std::string{static_cast<char>(a), static_cast<char>(b), '\x80'});
      sequences.push_back(std::string{static_cast<char>(a), static_cast<char>(b), '\x80', '\x80'});
    }
  }
  for (const std::string& sequence : sequences) {
    // Steps of three bytes also cut characters: 出 starts at byte 14, so at 15 its first byte
    // stands alone before the sequence. The second call ends with the sequence, so it may be cut
    // off by the end of input.
    for (std::size_t at = 0; at <= valid.size(); at += 3) {
      expect_valid_prefix_of(valid + valid.substr(0, at) + sequence + valid);
      expect_valid_prefix_of(valid + valid + valid.substr(0, at) + sequence);
    }
  }
  expect_valid_prefix_of(valid + valid + valid);
}

// The two-byte prefix a step-by-step decoder accepts: one- and two-byte characters other than 0x80.
std::size_t stepped_gbk_prefix(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  // 0x80 is tested first because it decodes as a character, the euro sign, yet must end the
  // prefix. Four-byte codes do too, hence the limit of 2 on consumed.
  while (i < n && p[i] != 0x80) {
    const detail::Step step = detail::gbk_step(p + i, n - i);
    if (step.kind != detail::Step::Char || step.consumed > 2) break;
    i += step.consumed;
  }
  return i;
}

// Random mixes of ASCII, lead and trail bytes and the bytes that end the prefix, at every
// alignment of the blocks.
TEST(GbkPrefix, MatchesTheStepByStepDecoder) {
  const std::vector<std::string> pieces = {"a", "\n", "\xB5\xDA", "\xA3\xAC", "\x81\x40", "\xFE\x7E",
                                           "\x81\x30\x81\x30", "\x80", "\xFF", "\xB5", "\x7F", "abcdefgh"};
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    // All draws but the last come from the first eight pieces, so 0xFF and the lone lead 0xB5
    // occur only at the end, where an odd number of B5 bytes leaves one without a trail.
    const std::size_t count = 1 + random() % 40;
    for (std::size_t k = 0; k < count; ++k) {
      // Long runs of one kind reach the block checks.
      const std::string& piece = pieces[random() % (k + 1 < count ? 8 : pieces.size())];
      for (std::size_t r = random() % 9; r-- > 0;) bytes += piece;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // The seed is fixed, so the round number printed on failure leads back to the same bytes.
    ASSERT_EQ(detail::valid_gbk_prefix(p, bytes.size()), stepped_gbk_prefix(p, bytes.size())) << round;
  }
}

}  // namespace
}  // namespace scrivly::text
