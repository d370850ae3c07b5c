#include "murmelo/front_end/english.h"

#include <algorithm>
#include <array>

#include "platform/espeak/espeak.h"

namespace scrivly::murmelo {

namespace {

// "A" to "Z" in order; lower case maps the same except "a".
constexpr std::array<std::string_view, 26> kLetterPhonemes = {
    "ˈA", "bˈi", "sˈi", "dˈi", "ˈi", "ˈɛf", "ʤˈi", "ˈAʧ", "ˈI", "ʤˈA", "kˈA", "ˈɛl", "ˈɛm",
    "ˈɛn", "ˈO", "pˈi", "kjˈu", "ˈɑɹ", "ˈɛs", "tˈi", "jˈu", "vˈi", "dˈʌbᵊlju", "ˈɛks", "wˈI", "zˈi",
};
constexpr std::string_view kSmallA = "ɐ";

bool is_short_capital_word(std::string_view word) {
  return !word.empty() && word.size() <= 3 &&
         std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Lower case for ASCII and the Latin-1 capitals U+00C0 to U+00DE (but U+00D7); other
// characters are kept.
std::string lower_latin1(std::string_view word) {
  std::string out(word);
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto byte = static_cast<unsigned char>(out[i]);
    if (byte >= 'A' && byte <= 'Z') {
      out[i] = static_cast<char>(byte + 0x20);
    } else if (byte == 0xC3 && i + 1 < out.size()) {
      // U+00C0..U+00DE are C3 80..C3 9E; their small forms are C3 A0..C3 BE.
      auto next = static_cast<unsigned char>(out[i + 1]);
      if (next >= 0x80 && next <= 0x9E && next != 0x97) out[i + 1] = static_cast<char>(next + 0x20);
      ++i;
    }
  }
  return out;
}

}  // namespace

std::string_view letter_phonemes(char32_t letter) {
  if (letter == U'a') return kSmallA;
  if (letter >= U'A' && letter <= U'Z') return kLetterPhonemes[letter - U'A'];
  if (letter >= U'a' && letter <= U'z') return kLetterPhonemes[letter - U'a'];
  return {};
}

std::string spell_letters(std::string_view word) {
  std::string out;
  for (char c : word) out += letter_phonemes(static_cast<unsigned char>(c));
  return out;
}

Result<std::string, G2PError> word_phonemes(std::string_view word) {
  if (is_short_capital_word(word)) return spell_letters(word);
  espeak::load_once();
  std::string lower = lower_latin1(word);
  if (const std::size_t nul = lower.find('\0'); nul != std::string::npos)
    return err(G2PError(NulError{nul, std::move(lower)}));
  std::optional<std::string> phonemes = espeak::word_to_ipa(lower);
  if (!phonemes) return std::string();
  if (std::optional<Utf8Error> bad = find_utf8_error(*phonemes)) return err(G2PError(*bad));
  return std::move(*phonemes);
}

}  // namespace scrivly::murmelo
