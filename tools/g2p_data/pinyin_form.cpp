/*
 * Turns pinyin with tone marks into plain letters followed by a tone digit. The text is read one
 * code point at a time: a precomposed letter is looked up in a table for its base and tone, a
 * combining mark is dropped once its tone is noted, and the digit is written after the last
 * letter.
 */
#include "tools/g2p_data/pinyin_form.h"

#include "platform/segmenter/han.h"
#include "platform/text/utf8.h"

namespace scrivly::tools {
namespace {

struct MarkedLetter {
  char32_t marked;
  char32_t base;
  int tone;
};

constexpr MarkedLetter kMarked[] = {
    {U'ā', U'a', 1}, {U'á', U'a', 2}, {U'ǎ', U'a', 3}, {U'à', U'a', 4},
    {U'ē', U'e', 1}, {U'é', U'e', 2}, {U'ě', U'e', 3}, {U'è', U'e', 4},
    {U'ī', U'i', 1}, {U'í', U'i', 2}, {U'ǐ', U'i', 3}, {U'ì', U'i', 4},
    {U'ō', U'o', 1}, {U'ó', U'o', 2}, {U'ǒ', U'o', 3}, {U'ò', U'o', 4},
    {U'ū', U'u', 1}, {U'ú', U'u', 2}, {U'ǔ', U'u', 3}, {U'ù', U'u', 4},
    {U'ǖ', U'ü', 1}, {U'ǘ', U'ü', 2}, {U'ǚ', U'ü', 3}, {U'ǜ', U'ü', 4},
    {U'ń', U'n', 2}, {U'ň', U'n', 3}, {U'ǹ', U'n', 4}, {U'ḿ', U'm', 2},
};

// Combining tone marks after a letter.
int combining_tone(char32_t c) {
  switch (c) {
    case 0x0304: return 1;
    case 0x0301: return 2;
    case 0x030C: return 3;
    case 0x0300: return 4;
    default: return 0;
  }
}

}  // namespace

std::string tone_number_form(std::string_view marked) {
  std::string out;
  // One tone for the whole text, so callers pass a single syllable; with two marks the later one
  // wins.
  int tone = 0;
  for (std::size_t pos = 0; pos < marked.size();) {
    std::size_t length = 0;
    char32_t c = segmenter::decode_at(marked, pos, length);
    pos += length;
    if (const int t = combining_tone(c)) {
      tone = t;
      continue;
    }
    for (const MarkedLetter& m : kMarked) {
      if (m.marked == c) {
        c = m.base;
        tone = m.tone;
        break;
      }
    }
    text::append_utf8(out, c);
  }
  // Unmarked text gets no digit: ma stays ma, while n followed by U+0300 becomes n4.
  if (tone != 0) out.push_back(static_cast<char>('0' + tone));
  return out;
}

}  // namespace scrivly::tools
