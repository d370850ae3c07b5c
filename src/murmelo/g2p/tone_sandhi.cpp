#include "murmelo/g2p/tone_sandhi.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "murmelo/g2p/readings.h"
#include "murmelo/g2p/sandhi_words.h"
#include "murmelo/g2p/word_chars.h"
#include "murmelo/g2p/zhuyin.h"
#include "platform/segmenter/han.h"
#include "platform/zh_numeral/zh_numeral.h"

namespace scrivly::murmelo {
namespace {

// split_word as views into the word whose characters are `chars`.
std::pair<std::string_view, std::string_view> split_into_views(const WordChars& chars) {
  const std::string_view word = chars.word();
  const std::string_view shortest = phrase_segmenter().shortest_search_piece(word, true);
  const std::size_t fewest = segmenter::character_count(shortest);
  if (word.starts_with(shortest)) return {shortest, word.substr(shortest.size())};
  // The first part is the word without as many characters at its end as the sub-word has.
  const std::size_t n = chars.size();
  const std::size_t keep = n > fewest ? n - fewest : 0;
  return {word.substr(0, chars.offset(keep)), shortest};
}

bool ends_with(std::string_view s, char c) { return !s.empty() && s.back() == c; }

bool is_numeric_character(std::string_view ch) {
  std::size_t length = 0;
  const char32_t c = segmenter::decode_at(ch, 0, length);
  if (c >= '0' && c <= '9') return true;
  const utf8proc_category_t cat = utf8proc_category(static_cast<utf8proc_int32_t>(c));
  return cat == UTF8PROC_CATEGORY_ND || cat == UTF8PROC_CATEGORY_NL || cat == UTF8PROC_CATEGORY_NO;
}

constexpr std::uint32_t kBu = char_key("不");
constexpr std::uint32_t kYi = char_key("一");
constexpr std::uint32_t kGe = char_key("个");

// The character sets of the neutral-tone rules, one bit each.
enum CharClass : std::uint8_t {
  kModalParticle = 1 << 0,
  kStructuralParticle = 1 << 1,
  kAspectParticle = 1 << 2,
  kPluralSuffix = 1 << 3,
  kUpDown = 1 << 4,
  kComeGo = 1 << 5,
  kDirection = 1 << 6,
  kBeforeMeasureWord = 1 << 7,
};

// Character key to its classes, an open-addressing table laid out at compile time.
class CharClasses {
 public:
  consteval CharClasses() {
    add("吧呢啊呐噻嘛吖嗨呐哦哒滴哩哟喽啰耶喔诶", kModalParticle);
    add("的地得", kStructuralParticle);
    add("了着过", kAspectParticle);
    add("们子", kPluralSuffix);
    add("上下", kUpDown);
    add("来去", kComeGo);
    add("上下进出回过起开", kDirection);
    add("几有两半多各整每做是", kBeforeMeasureWord);
  }

  std::uint8_t of(std::uint32_t key) const {
    for (std::size_t i = slot_of(key);; i = (i + 1) % kSlots) {
      if (slots_[i].key == key) return slots_[i].classes;
      if (slots_[i].key == 0) return 0;
    }
  }

 private:
  static constexpr std::size_t kSlots = 128;
  struct Slot {
    std::uint32_t key = 0;  // 0: free (no key of a three-byte character is 0)
    std::uint8_t classes = 0;
  };
  static constexpr std::size_t slot_of(std::uint32_t key) { return (key * 0x9E3779B1u) >> 25; }

  // Every character of `text` is three bytes long.
  consteval void add(std::string_view text, std::uint8_t classes) {
    for (std::size_t at = 0; at + 3 <= text.size(); at += 3) {
      const std::uint32_t key = char_key(text.substr(at, 3));
      std::size_t i = slot_of(key);
      while (slots_[i].key != 0 && slots_[i].key != key) i = (i + 1) % kSlots;
      slots_[i].key = key;
      slots_[i].classes |= classes;
    }
  }

  std::array<Slot, kSlots> slots_{};
};

constexpr CharClasses kCharClasses;

// The first `count` characters parse as a Chinese numeral.
bool is_numeral(const WordChars& chars, std::size_t count) {
  if (count == 0 || count > chars.size()) return false;
  return zh_numeral::parse_chinese_integer(chars.span(0, count)).has_value();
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

bool reading_ends_with(const std::vector<std::string>& readings, std::size_t i, char tone) {
  return i < readings.size() && ends_with(readings[i], tone);
}

// The word, or its last two characters, is a listed neutral-tone word. The listed words have
// two characters of three bytes each: they are the word's last six bytes.
bool ends_in_neutral_tone_word(std::string_view word) {
  return word.size() >= 6 && is_neutral_tone_word(word.substr(word.size() - 6));
}

// The cut of split_word, made when a rule first needs it. A word of one character is its own
// first part.
class LazySplit {
 public:
  explicit LazySplit(const WordChars& chars) : chars_(chars) {}

  const std::pair<std::string_view, std::string_view>& parts() {
    if (!parts_) {
      parts_ = chars_.size() == 1 ? std::pair{chars_.word(), std::string_view{}} : split_into_views(chars_);
      first_count_ = segmenter::character_count(parts_->first);
    }
    return *parts_;
  }
  std::size_t first_count() {
    parts();
    return first_count_;
  }

 private:
  const WordChars& chars_;
  std::optional<std::pair<std::string_view, std::string_view>> parts_;
  std::size_t first_count_ = 0;
};

void bu_rule(const WordChars& chars, std::vector<std::string>& readings) {
  const std::size_t n = chars.size();
  if (n == 3 && chars.key(1) == kBu) {
    set_tone_at(readings, 1, '5');
    return;
  }
  for (std::size_t i = 0; i + 1 < n; ++i)
    if (chars.key(i) == kBu && reading_ends_with(readings, i + 1, '4')) set_tone_at(readings, i, '2');
}

void yi_rule(const WordChars& chars, std::vector<std::string>& readings) {
  const std::size_t n = chars.size();
  bool all_numeric = true;
  for (std::size_t i = 0; i < n && all_numeric; ++i)
    all_numeric = chars.key(i) == kYi || is_numeric_character(chars.at(i));
  if (all_numeric) return;
  if (is_numeral(chars, n)) return;
  if (n == 3 && chars.key(1) == kYi && chars.key(0) == chars.key(2)) {
    set_tone_at(readings, 1, '5');
    return;
  }
  if (chars.word().starts_with("第一")) {
    set_tone_at(readings, 1, '1');
    return;
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (chars.key(i) != kYi) continue;
    if (reading_ends_with(readings, i + 1, '4') || reading_ends_with(readings, i + 1, '5'))
      set_tone_at(readings, i, '2');
    else if (!zh_punctuation_contains(chars.at(i + 1)))
      set_tone_at(readings, i, '4');
  }
}

// The first rule of the ordered list that applies, on the last reading or at the 个.
// `has_listed_window`: a two-character window of the word is a listed neutral-tone word.
void neutral_suffix_rule(std::string_view tag, const WordChars& chars, bool has_listed_window,
                         std::vector<std::string>& readings) {
  const std::size_t n = chars.size();
  const std::uint8_t last = n > 0 ? kCharClasses.of(chars.last_key()) : 0;
  const std::uint8_t before_last = n >= 2 ? kCharClasses.of(chars.key(n - 2)) : 0;
  auto tag_is = [&](std::initializer_list<std::string_view> tags) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
  };
  if ((last & (kModalParticle | kStructuralParticle)) != 0 ||
      (n == 1 && (last & kAspectParticle) != 0 && tag_is({"ul", "uz", "ug"})) ||
      (n >= 2 && (last & kPluralSuffix) != 0 && tag_is({"n", "r"})) ||
      (n >= 2 && (last & kUpDown) != 0 && tag_is({"s", "l", "f"})) ||
      (n >= 2 && (last & kComeGo) != 0 && (before_last & kDirection) != 0)) {
    set_last_tone(readings, '5');
    return;
  }
  const std::size_t g = chars.find(kGe);
  if (g < n && g >= 1 && (is_numeral(chars, g) || (kCharClasses.of(chars.key(g - 1)) & kBeforeMeasureWord) != 0)) {
    set_tone_at(readings, g, '5');
    return;
  }
  if (n == 1 && g == 0) {  // the word is 个
    set_tone_at(readings, 0, '5');
    return;
  }
  // A word of two three-byte characters is its only window.
  const bool only_window = chars.size() == 2 && chars.word().size() == 6;
  if (only_window ? has_listed_window : ends_in_neutral_tone_word(chars.word())) set_last_tone(readings, '5');
}

void neutral_tone_rules(std::string_view tag, const WordChars& chars, LazySplit& split,
                        std::vector<std::string>& readings) {
  if (is_neutral_exempt_word(chars.word())) return;
  const bool repeats_neutral = !tag.empty() && (tag[0] == 'n' || tag[0] == 'v' || tag[0] == 'a');
  if (repeats_neutral)
    for (std::size_t j = 1; j < chars.size(); ++j)
      if (chars.key(j) == chars.key(j - 1)) set_tone_at(readings, j, '5');
  bool has_listed_window = false;
  for (std::size_t i = 0; i + 1 < chars.size() && !has_listed_window; ++i)
    has_listed_window = is_neutral_tone_word(chars.span(i, i + 2));
  neutral_suffix_rule(tag, chars, has_listed_window, readings);
  // Both parts are pieces of the word: without a listed word among its two-character windows
  // neither can end in one, and the cut is not needed.
  if (!has_listed_window) return;
  // A word of two characters is cut into its characters, which are too short to end in a listed
  // word, or not at all: then only its second reading can become neutral.
  if (chars.size() == 2 && (readings.size() < 2 || ends_with(readings[1], '5'))) return;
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

// The readings that the rule for three characters gives the second tone when the word's first
// part has `k` characters, as bits by position.
std::uint32_t three_character_changes(const std::vector<std::string>& readings, std::size_t k) {
  std::uint32_t changes = 0;
  auto change = [&](std::size_t i) {
    if (i < readings.size()) changes |= 1u << i;
  };
  if (all_third_tone(readings)) {
    if (k == 2) {
      change(0);
      change(1);
    } else if (k == 1) {
      change(1);
    }
    return changes;
  }
  // The first change is at 0, which the tests after it do not read (they read k - 1 >= 1).
  if (count_in(readings, 0, k) == 2 && all_third_tone_in(readings, 0, k)) change(0);
  const std::size_t end = readings.size();
  if (count_in(readings, k, end) == 2 && all_third_tone_in(readings, k, end)) {
    change(k);
  } else if (!all_third_tone_in(readings, k, end) && count_in(readings, k, end) > 0 &&
             reading_ends_with(readings, k, '3') && k >= 1 && reading_ends_with(readings, k - 1, '3')) {
    change(k - 1);
  }
  return changes;
}

void third_tone_rule(const WordChars& chars, LazySplit& split, std::vector<std::string>& readings) {
  switch (chars.size()) {
    case 2:
      if (!readings.empty() && all_third_tone(readings)) set_tone_at(readings, 0, '2');
      return;
    case 3: {
      // Every change below needs a third tone.
      if (!readings.empty() && std::none_of(readings.begin(), readings.end(),
                                            [](const std::string& r) { return ends_with(r, '3'); }))
        return;
      // The first part has at most the word's three characters; the cut is only made when the
      // changes depend on its length.
      std::uint32_t changes = three_character_changes(readings, 0);
      bool depends_on_cut = false;
      for (std::size_t k = 1; k <= 3; ++k) depends_on_cut |= three_character_changes(readings, k) != changes;
      if (depends_on_cut) changes = three_character_changes(readings, split.first_count());
      for (std::size_t i = 0; i < readings.size() && i < 32; ++i)
        if ((changes >> i) & 1u) set_tone(readings[i], '2');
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
  apply_tone_sandhi(WordChars(word), tag, readings);
}

void apply_tone_sandhi(const WordChars& chars, std::string_view tag, std::vector<std::string>& readings) {
  if (chars.contains(kBu)) bu_rule(chars, readings);
  if (chars.contains(kYi)) yi_rule(chars, readings);
  LazySplit split(chars);
  neutral_tone_rules(tag, chars, split, readings);
  third_tone_rule(chars, split, readings);
}

std::pair<std::string, std::string> split_word(std::string_view word) {
  const auto [first, second] = split_into_views(WordChars(word));
  return {std::string(first), std::string(second)};
}

}  // namespace scrivly::murmelo
