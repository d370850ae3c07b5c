#include "murmelo/g2p/tone_sandhi.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "murmelo/g2p/readings.h"
#include "murmelo/g2p/sandhi_words.h"
#include "murmelo/g2p/zhuyin.h"
#include "platform/segmenter/han.h"
#include "platform/zh_numeral/zh_numeral.h"

namespace scrivly::murmelo {
namespace {

using Chars = segmenter::CharacterViews;

// split_word as views into `word`, whose characters are `chars`.
std::pair<std::string_view, std::string_view> split_into_views(std::string_view word, const Chars& chars) {
  const std::string_view shortest = phrase_segmenter().shortest_search_piece(word, true);
  const std::size_t fewest = segmenter::character_count(shortest);
  if (word.starts_with(shortest)) return {shortest, word.substr(shortest.size())};
  // The first part is the word without as many characters at its end as the sub-word has.
  const std::size_t keep = chars.size() > fewest ? chars.size() - fewest : 0;
  const std::size_t end = keep < chars.size() ? static_cast<std::size_t>(chars[keep].data() - word.data()) : word.size();
  return {word.substr(0, end), shortest};
}

bool ends_with(std::string_view s, char c) { return !s.empty() && s.back() == c; }

bool is_numeric_character(std::string_view ch) {
  std::size_t length = 0;
  const char32_t c = segmenter::decode_at(ch, 0, length);
  if (c >= '0' && c <= '9') return true;
  const utf8proc_category_t cat = utf8proc_category(static_cast<utf8proc_int32_t>(c));
  return cat == UTF8PROC_CATEGORY_ND || cat == UTF8PROC_CATEGORY_NL || cat == UTF8PROC_CATEGORY_NO;
}

// The three bytes of a character as one number.
constexpr std::uint32_t packed3(const char* p) {
  return (std::uint32_t{static_cast<unsigned char>(p[0])} << 16) | (std::uint32_t{static_cast<unsigned char>(p[1])} << 8) |
         static_cast<unsigned char>(p[2]);
}

// The characters of a set (all of them three bytes long, as every set here), packed.
template <std::size_t N>
struct CharSet {
  static_assert((N - 1) % 3 == 0);
  explicit consteval CharSet(const char (&text)[N]) {
    for (std::size_t i = 0; i < (N - 1) / 3; ++i) chars[i] = packed3(text + 3 * i);
  }
  std::array<std::uint32_t, (N - 1) / 3> chars{};
};

// `ch` is one of the characters of `set`.
template <std::size_t N>
bool one_of(std::string_view ch, const CharSet<N>& set) {
  if (ch.size() != 3) return false;
  const std::uint32_t c = packed3(ch.data());
  return std::find(set.chars.begin(), set.chars.end(), c) != set.chars.end();
}

constexpr CharSet kModalParticles("吧呢啊呐噻嘛吖嗨呐哦哒滴哩哟喽啰耶喔诶");
constexpr CharSet kStructuralParticles("的地得");
constexpr CharSet kAspectParticles("了着过");
constexpr CharSet kPluralSuffixes("们子");
constexpr CharSet kUpDown("上下");
constexpr CharSet kComeGo("来去");
constexpr CharSet kDirections("上下进出回过起开");
constexpr CharSet kBeforeMeasureWord("几有两半多各整每做是");

// The first `count` characters parse as a Chinese numeral.
bool is_numeral(const Chars& chars, std::size_t count) {
  if (count == 0 || count > chars.size()) return false;
  const char* begin = chars.front().data();
  const char* end = chars[count - 1].data() + chars[count - 1].size();
  return zh_numeral::parse_chinese_integer(std::string_view(begin, static_cast<std::size_t>(end - begin))).has_value();
}

// The reading at `i`, or null when the list holds none there.
std::string* reading_at(std::vector<std::string>& readings, std::size_t i) {
  return i < readings.size() ? &readings[i] : nullptr;
}

void set_tone_at(std::vector<std::string>& readings, std::size_t i, char tone) {
  if (std::string* r = reading_at(readings, i)) set_tone(*r, tone);
}

void set_last_tone(std::vector<std::string>& readings, char tone) {
  if (!readings.empty()) set_tone(readings.back(), tone);
}

bool reading_ends_with(std::vector<std::string>& readings, std::size_t i, char tone) {
  const std::string* r = reading_at(readings, i);
  return r != nullptr && ends_with(*r, tone);
}


// The last two characters of `word`, or the whole word when it is shorter.
std::string_view last_two_characters(std::string_view word) {
  std::size_t at = word.size();
  for (int count = 0; count < 2 && at > 0; ++count) {
    --at;
    while (at > 0 && (static_cast<unsigned char>(word[at]) & 0xC0) == 0x80) --at;
  }
  return word.substr(at);
}

// The word, or its last two characters, is a listed neutral-tone word.
bool ends_in_neutral_tone_word(std::string_view word) {
  // The listed words have two characters of three bytes each: a word that is one of them is
  // its own last two characters.
  return word.size() >= 6 && is_neutral_tone_word(last_two_characters(word));
}

// The cut of split_word, made when a rule first needs it. A word of one character is its own
// first part.
class LazySplit {
 public:
  LazySplit(std::string_view word, const Chars& chars) : word_(word), chars_(chars) {}

  const std::pair<std::string_view, std::string_view>& parts() {
    if (!parts_) parts_ = chars_.size() == 1 ? std::pair{word_, std::string_view{}} : split_into_views(word_, chars_);
    return *parts_;
  }
  std::size_t first_count() { return segmenter::character_count(parts().first); }

 private:
  std::string_view word_;
  const Chars& chars_;
  std::optional<std::pair<std::string_view, std::string_view>> parts_;
};

void bu_rule(const Chars& chars, std::vector<std::string>& readings) {
  const std::size_t n = chars.size();
  if (n == 3 && chars[1] == "不") {
    set_tone_at(readings, 1, '5');
    return;
  }
  for (std::size_t i = 0; i + 1 < n; ++i)
    if (chars[i] == "不" && reading_ends_with(readings, i + 1, '4')) set_tone_at(readings, i, '2');
}

void yi_rule(std::string_view word, const Chars& chars, std::vector<std::string>& readings) {
  const std::size_t n = chars.size();
  if (word.find("一") == std::string_view::npos) return;
  if (std::all_of(chars.begin(), chars.end(), [](std::string_view c) { return c == "一" || is_numeric_character(c); }))
    return;
  if (is_numeral(chars, n)) return;
  if (n == 3 && chars[1] == "一" && chars[0] == chars[2]) {
    set_tone_at(readings, 1, '5');
    return;
  }
  if (word.starts_with("第一")) {
    set_tone_at(readings, 1, '1');
    return;
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (chars[i] != "一") continue;
    if (reading_ends_with(readings, i + 1, '4') || reading_ends_with(readings, i + 1, '5'))
      set_tone_at(readings, i, '2');
    else if (!zh_punctuation_contains(chars[i + 1]))
      set_tone_at(readings, i, '4');
  }
}

// The first rule of the ordered list that applies, on the last reading or at the 个.
void neutral_suffix_rule(std::string_view word, std::string_view tag, const Chars& chars,
                         std::vector<std::string>& readings) {
  const std::size_t n = chars.size();
  const std::string_view last = n > 0 ? chars.back() : std::string_view{};
  const std::string_view before_last = n >= 2 ? chars[n - 2] : std::string_view{};
  auto tag_is = [&](std::initializer_list<std::string_view> tags) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
  };
  if (one_of(last, kModalParticles) || one_of(last, kStructuralParticles) ||
      (n == 1 && one_of(word, kAspectParticles) && tag_is({"ul", "uz", "ug"})) ||
      (n >= 2 && one_of(last, kPluralSuffixes) && tag_is({"n", "r"})) ||
      (n >= 2 && one_of(last, kUpDown) && tag_is({"s", "l", "f"})) ||
      (n >= 2 && one_of(last, kComeGo) && one_of(before_last, kDirections))) {
    set_last_tone(readings, '5');
    return;
  }
  const auto ge = std::find(chars.begin(), chars.end(), std::string_view("个"));
  const std::size_t g = static_cast<std::size_t>(ge - chars.begin());
  if (ge != chars.end() && g >= 1 && (is_numeral(chars, g) || one_of(chars[g - 1], kBeforeMeasureWord))) {
    set_tone_at(readings, g, '5');
    return;
  }
  if (word == "个") {
    set_tone_at(readings, 0, '5');
    return;
  }
  if (ends_in_neutral_tone_word(word)) set_last_tone(readings, '5');
}

void neutral_tone_rules(std::string_view word, std::string_view tag, const Chars& chars, LazySplit& split,
                        std::vector<std::string>& readings) {
  if (is_neutral_exempt_word(word)) return;
  const bool repeats_neutral = !tag.empty() && (tag[0] == 'n' || tag[0] == 'v' || tag[0] == 'a');
  for (std::size_t j = 1; j < chars.size(); ++j)
    if (repeats_neutral && chars[j] == chars[j - 1]) set_tone_at(readings, j, '5');
  neutral_suffix_rule(word, tag, chars, readings);
  // Both parts are pieces of the word: without a listed word among its two-character windows
  // neither can end in one, and the cut is not needed.
  bool has_listed_window = false;
  for (std::size_t i = 0; i + 1 < chars.size() && !has_listed_window; ++i) {
    const std::size_t size = chars[i].size() + chars[i + 1].size();
    has_listed_window = is_neutral_tone_word(std::string_view(chars[i].data(), size));
  }
  if (!has_listed_window) return;
  const auto [first, second] = split.parts();
  const std::size_t k = split.first_count();
  if (k >= 1 && ends_in_neutral_tone_word(first)) set_tone_at(readings, k - 1, '5');
  if (readings.size() > k && ends_in_neutral_tone_word(second)) set_last_tone(readings, '5');
}

// How many readings lie in [from, to), the range clipped to the list.
std::size_t count_in(const std::vector<std::string>& readings, std::size_t from, std::size_t to) {
  const std::size_t end = std::min(to, readings.size());
  return end > from ? end - from : 0;
}

// Every reading in [from, to), the range clipped to the list, ends in "3" (true for none).
bool all_third_tone_in(const std::vector<std::string>& readings, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to && i < readings.size(); ++i)
    if (!ends_with(readings[i], '3')) return false;
  return true;
}

void third_tone_rule(const Chars& chars, LazySplit& split, std::vector<std::string>& readings) {
  switch (chars.size()) {
    case 2:
      if (!readings.empty() && all_third_tone(readings)) set_tone_at(readings, 0, '2');
      return;
    case 3: {
      // Every change below needs a third tone.
      if (!readings.empty() && std::none_of(readings.begin(), readings.end(),
                                            [](const std::string& r) { return ends_with(r, '3'); }))
        return;
      const std::size_t k = split.first_count();
      if (all_third_tone(readings)) {
        if (k == 2) {
          set_tone_at(readings, 0, '2');
          set_tone_at(readings, 1, '2');
        } else if (k == 1) {
          set_tone_at(readings, 1, '2');
        }
        return;
      }
      if (count_in(readings, 0, k) == 2 && all_third_tone_in(readings, 0, k)) set_tone_at(readings, 0, '2');
      const std::size_t end = readings.size();
      if (count_in(readings, k, end) == 2 && all_third_tone_in(readings, k, end)) {
        set_tone_at(readings, k, '2');
      } else if (!all_third_tone_in(readings, k, end) && count_in(readings, k, end) > 0 &&
                 reading_ends_with(readings, k, '3') && k >= 1 && reading_ends_with(readings, k - 1, '3')) {
        set_tone_at(readings, k - 1, '2');
      }
      return;
    }
    case 4:
      if (reading_ends_with(readings, 0, '3') && reading_ends_with(readings, 1, '3')) set_tone_at(readings, 0, '2');
      if (readings.size() > 2 && all_third_tone_in(readings, 2, readings.size())) set_tone_at(readings, 2, '2');
      return;
    default: return;
  }
}

}  // namespace

void set_tone(std::string& reading, char tone) {
  if (!reading.empty() && reading.back() >= '0' && reading.back() <= '9') reading.pop_back();
  reading.push_back(tone);
}

bool all_third_tone(const std::vector<std::string>& readings) {
  return std::all_of(readings.begin(), readings.end(), [](const std::string& r) { return ends_with(r, '3'); });
}

bool all_third_tone(const std::vector<std::string_view>& readings) {
  return std::all_of(readings.begin(), readings.end(), [](std::string_view r) { return ends_with(r, '3'); });
}

void apply_tone_sandhi(std::string_view word, std::string_view tag, std::vector<std::string>& readings) {
  const Chars chars(word);
  bu_rule(chars, readings);
  yi_rule(word, chars, readings);
  LazySplit split(word, chars);
  neutral_tone_rules(word, tag, chars, split, readings);
  third_tone_rule(chars, split, readings);
}

std::pair<std::string, std::string> split_word(std::string_view word) {
  const auto [first, second] = split_into_views(word, Chars(word));
  return {std::string(first), std::string(second)};
}

}  // namespace scrivly::murmelo
