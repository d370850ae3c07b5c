#pragma once
// Readings to the second model generation's symbols: each reading cut into initial, final and
// tone, the final brought to one normal form, every piece looked up ("❓" when it has no symbol).

#include <string>
#include <string_view>
#include <vector>

#include "murmelo/g2p/slack_text.h"

namespace scrivly::murmelo {

// The punctuation that passes through the front end, in this order.
inline constexpr std::string_view zh_punctuation = ";: ,.!?—…\"()“”";

// Whether zh_punctuation holds `text` as a substring (the empty text included).
inline bool zh_punctuation_contains(std::string_view text) {
  if (text.empty()) return true;
  // A quick no for text that starts with none of the constant's bytes (Chinese, letters, digits).
  switch (text[0]) {
    case ';': case ':': case ' ': case ',': case '.': case '!': case '?': case '"': case '(': case ')': case '\xE2':
      return zh_punctuation.find(text) != std::string_view::npos;
    default:
      return false;
  }
}

// Appends the pieces of one reading ("xiong2" gives x, iong, 2).
void syllable_pieces(std::string_view reading, std::vector<std::string>& pieces);

// The symbol text of one word's readings; never empty.
std::string word_zhuyin(const std::vector<std::string>& readings);

// Appends word_zhuyin(readings) to `out`.
void append_word_zhuyin(std::string& out, const std::vector<std::string>& readings);
void append_word_zhuyin(SlackText& out, const std::vector<std::string>& readings);

}  // namespace scrivly::murmelo
