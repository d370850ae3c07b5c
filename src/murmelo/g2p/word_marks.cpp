/*
 * Rewrites single readings in place for two kinds of mark. Apical vowels are spelled with extra i
 * letters before the trailing tone, and a final 儿 has its tone corrected and may then get an R.
 * The erhua path goes from string to WordChars to the main routine, where word lists and tags
 * decide whether the R is added.
 */
#include "murmelo/g2p/word_marks.h"

#include <algorithm>
#include <utf8proc.h>

#include "platform/segmenter/han.h"

namespace scrivly::murmelo {
namespace {

constexpr std::string_view kForcedErhuaWords[] = {
    "小院儿", "胡同儿", "范儿", "老汉儿", "撒欢儿", "寻老礼儿", "妥妥儿", "媳妇儿", "老头儿",
};

constexpr std::string_view kPlainErWords[] = {
    "虐儿", "为儿", "护儿", "瞒儿", "救儿", "替儿", "有儿", "一儿", "我儿", "俺儿", "妻儿", "拐儿", "聋儿", "乞儿", "患儿", "幼儿", "孤儿", "婴儿", "婴幼儿", "连体儿", "脑瘫儿", "流浪儿", "体弱儿", "混血儿", "蜜雪儿", "舫儿", "祖儿", "美儿", "应采儿", "可儿", "侄儿", "孙儿", "侄孙儿", "女儿", "男儿", "红孩儿", "花儿", "虫儿", "马儿", "鸟儿", "猪儿", "猫儿", "狗儿", "少儿",
};

template <std::size_t N>
bool listed(const std::string_view (&words)[N], std::string_view word) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

// The byte offset of the last character of `s` (s not empty).
std::size_t last_character_offset(std::string_view s) {
  // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, stopping at offset 0.
  std::size_t at = s.size() - 1;
  while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
  return at;
}

bool ends_in_numeric(std::string_view s) {
  if (s.empty()) return false;
  // Of the ASCII characters only the digits are numeric.
  if (static_cast<unsigned char>(s.back()) < 0x80) return s.back() >= '0' && s.back() <= '9';
  std::size_t length = 0;
  const char32_t c = segmenter::decode_at(s, last_character_offset(s), length);
  if (c >= '0' && c <= '9') return true;
  const utf8proc_category_t cat = utf8proc_category(static_cast<utf8proc_int32_t>(c));
  return cat == UTF8PROC_CATEGORY_ND || cat == UTF8PROC_CATEGORY_NL || cat == UTF8PROC_CATEGORY_NO;
}

}  // namespace

void mark_apical_sibilant(std::string& reading) {
  if (!ends_in_numeric(reading)) return;
  // The insertion goes before the tone character: zi3 has it at offset 2 and becomes zii3.
  const std::size_t at = last_character_offset(reading);
  const char first = reading[0];
  if (reading[1] == 'i') {
    reading.insert(at, first == 'r' ? "ii" : "i");  // ri; zi, ci, si
  } else if (first != 'r' && reading.size() > 2 && reading[1] == 'h' && reading[2] == 'i') {  // zhi, chi, shi
    reading.insert(at, "ii");
  }
}

void apply_erhua(std::string_view word, std::string_view tag, std::vector<std::string>& readings) {
  apply_erhua(WordChars(word), tag, readings);
}

void apply_erhua_with_er(const WordChars& chars, std::string_view tag, std::vector<std::string>& readings) {
  constexpr std::uint32_t kEr = char_key("儿");
  if (readings.empty()) return;
  const std::string_view word = chars.word();
  const std::size_t n = chars.size();
  std::string& last = readings.back();
  // The character at the last reading's position, when the word has one there.
  const std::size_t position = readings.size() - 1;
  // This happens before the exits below, so 女儿 with er1 still ends as er2, without an R.
  if (position < n && chars.key(position) == kEr && last.size() >= 3 && last.ends_with("er1")) last.back() = '2';
  // A forced word skips both the plain list and the tag test.
  if (!listed(kForcedErhuaWords, word) && (listed(kPlainErWords, word) || tag == "a" || tag == "j" || tag == "nr"))
    return;
  // With one reading per character, the last reading belongs to the final 儿; a lone 儿 stays
  // unmarked.
  if (readings.size() != n || n < 2 || chars.last_key() != kEr) return;
  if (last != "er2" && last != "er5") return;
  // Catches longer words ending in a listed pair: 小女儿 is not listed, but its 女儿 is.
  if (listed(kPlainErWords, chars.span(n - 2, n))) return;
  last.insert(last.size() - 1, "R");
}

}  // namespace scrivly::murmelo
