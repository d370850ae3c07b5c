/*
 * Converts Han words to IPA by looking up each character's pinyin reading, normalizing its
 * spelling and joining table entries for initial and final. Table entries carry a "0" where the
 * tone belongs; apply_tone replaces it with contour letters, and retone later turns those into
 * arrows. Results are lists of alternatives, each a list of parts, and han_word_ipa uses the first
 * alternative.
 */
#include "murmelo/front_end/pinyin_ipa.h"

#include <algorithm>
#include <array>
#include <map>

#include "murmelo/g2p/readings.h"

namespace scrivly::murmelo {

namespace {

using Table = std::map<std::string, IpaAlternatives, std::less<>>;

// Every letter in kInitialLetters, and zh, ch and sh, must have an entry here, because
// pinyin_to_ipa dereferences the lookup without a check. Alternatives are in order of preference,
// since the first one is used for words.
const Table& initials_ipa() {
  static const Table table = {
      {"b", {{"p"}}},  {"c", {{"ʦʰ"}}}, {"ch", {{"ꭧʰ"}}}, {"d", {{"t"}}},   {"f", {{"f"}}},
      {"g", {{"k"}}},  {"h", {{"x"}, {"h"}}}, {"j", {{"ʨ"}}}, {"k", {{"kʰ"}}}, {"l", {{"l"}}},
      {"m", {{"m"}}},  {"n", {{"n"}}},  {"p", {{"pʰ"}}}, {"q", {{"ʨʰ"}}}, {"r", {{"ɻ"}, {"ʐ"}}},
      {"s", {{"s"}}},  {"sh", {{"ʂ"}}}, {"t", {{"tʰ"}}}, {"x", {{"ɕ"}}},  {"z", {{"ʦ"}}},
      {"zh", {{"ꭧ"}}},
  };
  return table;
}

// Each entry has one "0", placed after the vowel that carries the tone. Without it the tone would
// be lost silently.
const Table& finals_ipa() {
  static const Table table = {
      {"a", {{"a0"}}},           {"ai", {{"ai0"}}},          {"an", {{"a0", "n"}}},       {"ang", {{"a0", "ŋ"}}},
      {"ao", {{"au0"}}},         {"e", {{"ɤ0"}}},            {"ei", {{"ei0"}}},           {"en", {{"ə0", "n"}}},
      {"eng", {{"ə0", "ŋ"}}},    {"i", {{"i0"}}},            {"ia", {{"j", "a0"}}},       {"ian", {{"j", "ɛ0", "n"}}},
      {"iang", {{"j", "a0", "ŋ"}}}, {"iao", {{"j", "au0"}}}, {"ie", {{"j", "e0"}}},       {"in", {{"i0", "n"}}},
      {"iou", {{"j", "ou0"}}},   {"ing", {{"i0", "ŋ"}}},     {"iong", {{"j", "ʊ0", "ŋ"}}}, {"ou", {{"ou0"}}},
      {"u", {{"u0"}}},           {"ua", {{"w", "a0"}}},      {"uai", {{"w", "ai0"}}},     {"uan", {{"w", "a0", "n"}}},
      {"uang", {{"w", "a0", "ŋ"}}}, {"uei", {{"w", "ei0"}}}, {"uen", {{"w", "ə0", "n"}}}, {"ueng", {{"w", "ə0", "ŋ"}}},
      {"ui", {{"w", "ei0"}}},    {"un", {{"w", "ə0", "n"}}}, {"uo", {{"w", "o0"}}},       {"o", {{"w", "o0"}}},
      {"ü", {{"y0"}}},           {"üe", {{"ɥ", "e0"}}},      {"üan", {{"ɥ", "ɛ0", "n"}}}, {"ün", {{"y0", "n"}}},
      {"ong", {{"ʊ0", "ŋ"}}},
  };
  return table;
}

// After z, c and s the letter i stands for a different sound than in the general table. Other
// finals are absent here and fall back to finals_ipa.
const Table& zcs_finals_ipa() {
  static const Table table = {{"i", {{"ɹ0"}, {"z0"}}}};
  return table;
}

const Table& retroflex_finals_ipa() {
  static const Table table = {{"i", {{"ɻ0"}, {"ʐ0"}}}};
  return table;
}

// Matched against the whole syllable only, so a lone "o" gives ɔ while the "o" of "bo" gives w and
// o from finals_ipa.
const Table& interjections_ipa() {
  static const Table table = {
      {"io", {{"j", "ɔ0"}}}, {"ê", {{"ɛ0"}}}, {"er", {{"ɚ0"}, {"aɚ̯0"}}}, {"o", {{"ɔ0"}}},
  };
  return table;
}

const Table& syllabic_ipa() {
  static const Table table = {
      {"hm", {{"h", "m0"}}}, {"hng", {{"h", "ŋ0"}}}, {"m", {{"m0"}}}, {"n", {{"n0"}}}, {"ng", {{"ŋ0"}}},
  };
  return table;
}

// Tones outside 1 to 4, such as the neutral 5, give an empty contour, so the placeholder simply
// disappears.
std::string_view tone_contour(int tone) {
  switch (tone) {
    case 1: return "˥";
    case 2: return "˧˥";
    case 3: return "˧˩˧";
    case 4: return "˥˩";
    default: return "";
  }
}

// Used only to decide whether a y or w rewrite is kept; the lookups themselves go through the
// tables.
constexpr std::array<std::string_view, 37> kStandardFinals = {
    "i", "u", "ü", "a", "ia", "ua", "o", "uo", "e", "ie", "üe", "ai", "uai", "ei", "uei", "ao", "iao", "ou", "iou",
    "an", "ian", "uan", "üan", "en", "in", "uen", "ün", "ang", "iang", "uang", "eng", "ing", "ueng", "ong", "iong",
    "er", "ê",
};

constexpr std::string_view kInitialLetters = "bcdfghjklmnpqrstxz";

bool is_standard_final(std::string_view s) {
  return std::find(kStandardFinals.begin(), kStandardFinals.end(), s) != kStandardFinals.end();
}

// The syllable's letters as separate UTF-8 pieces (ü and ê take two bytes).
std::vector<std::string> letters_of(std::string_view syllable) {
  std::vector<std::string> letters;
  for (std::size_t i = 0; i < syllable.size();) {
    const std::size_t length = static_cast<unsigned char>(syllable[i]) < 0x80 ? 1 : 2;
    letters.emplace_back(syllable.substr(i, length));
    i += length;
  }
  return letters;
}

std::string joined(const std::vector<std::string>& letters) {
  std::string out;
  for (const std::string& l : letters) out += l;
  return out;
}

// The spelling rules that bring a syllable to the tables' form.
std::string normalize_syllable(std::string_view syllable) {
  std::vector<std::string> s = letters_of(syllable);
  // y and w are spelling devices, not initials: "yi" becomes "i", "yuan" becomes "üan", "you"
  // becomes "iou" and "wei" becomes "uei".
  if (!s.empty() && (s[0] == "y" || s[0] == "w")) {
    std::vector<std::string> rewritten = s;
    const std::string second = s.size() > 1 ? s[1] : "";
    if (s[0] == "y") {
      if (second == "i") rewritten.erase(rewritten.begin());
      else if (second == "u") rewritten.erase(rewritten.begin()), rewritten[0] = "ü";
      else rewritten[0] = "i";
    } else {
      if (second == "u") rewritten.erase(rewritten.begin());
      else rewritten[0] = "u";
    }
    // The rewrite is kept only if it yields a standard final. "yo" would become "io", which is not
    // in the list, so it stays "yo" and is later reported as a final not found.
    if (is_standard_final(joined(rewritten))) s = std::move(rewritten);
  }
  const std::size_t n = s.size();
  // Must come before the "un" rule below: "jun" becomes "jün" here and so is not expanded to
  // "juen".
  if (n >= 2 && (s[0] == "j" || s[0] == "q" || s[0] == "x") && s[1] == "u") s[1] = "ü";
  // Restores the vowel that pinyin spelling leaves out: "liu" becomes "liou", and below "gui"
  // becomes "guei" and "dun" becomes "duen".
  if (n >= 2 && s[n - 2] == "i" && s[n - 1] == "u") s.insert(s.end() - 1, "o");
  if (s.size() >= 2 && s[s.size() - 2] == "u" && s.back() == "i") s.insert(s.end() - 1, "e");
  if (s.size() >= 2 && s[s.size() - 2] == "u" && s.back() == "n") s.back() = "en";
  return joined(s);
}

// The result points into a static table, so it stays valid after the call.
const IpaAlternatives* find_in(const Table& table, std::string_view key) {
  auto found = table.find(key);
  return found == table.end() ? nullptr : &found->second;
}

}  // namespace

// Works on a copy, leaving the shared tables untouched. Going byte by byte is sound because an
// ASCII "0" never occurs inside a multi-byte UTF-8 character. With tone 4, the parts "a0" and "n"
// become "a˥˩" and "n".
IpaAlternatives apply_tone(const IpaAlternatives& alternatives, int tone) {
  const std::string_view contour = tone_contour(tone);
  IpaAlternatives out;
  out.reserve(alternatives.size());
  for (const IpaAlternative& alternative : alternatives) {
    IpaAlternative& toned = out.emplace_back();
    for (const IpaPart& part : alternative) {
      IpaPart& p = toned.emplace_back();
      for (char c : part) {
        if (c == '0') p += contour;
        else p.push_back(c);
      }
    }
  }
  return out;
}

std::string retone(std::string_view part) {
  constexpr std::string_view kHigh = "˥", kMid = "˧", kLow = "˩";
  std::string out;
  for (std::size_t i = 0; i < part.size();) {
    std::string_view rest = part.substr(i);
    // Returns the byte length of the marks when all of them follow in order, else 0, so the result
    // serves both as the test and as the distance to skip.
    auto starts = [&](std::initializer_list<std::string_view> marks) {
      std::size_t at = 0;
      for (std::string_view m : marks) {
        if (!rest.substr(at).starts_with(m)) return std::size_t{0};
        at += m.size();
      }
      return at;
    };
    // Longer contours are tried before the single high mark; otherwise "˥˩" would become "→" plus
    // a stray low mark. Other bytes are copied one at a time, which keeps multi-byte characters
    // whole.
    if (std::size_t n = starts({kMid, kLow, kMid})) out += "↓", i += n;
    else if (std::size_t n2 = starts({kHigh, kLow})) out += "↘", i += n2;
    else if (std::size_t n3 = starts({kMid, kHigh})) out += "↗", i += n3;
    else if (std::size_t n4 = starts({kHigh})) out += "→", i += n4;
    else out.push_back(part[i++]);
  }
  return out;
}

Result<IpaAlternatives, G2PError> pinyin_to_ipa(std::string_view raw_syllable, int tone) {
  const std::string syllable = normalize_syllable(raw_syllable);
  // Whole-syllable entries come before the split. "n" or "ng" would otherwise be cut into an
  // initial n and a final that has no entry.
  if (const IpaAlternatives* whole = find_in(syllabic_ipa(), syllable)) return apply_tone(*whole, tone);
  if (const IpaAlternatives* whole = find_in(interjections_ipa(), syllable)) return apply_tone(*whole, tone);

  std::string initial;
  // The two-letter initials are tested first, or "zhang" would split into z and "hang".
  if (syllable.starts_with("zh") || syllable.starts_with("ch") || syllable.starts_with("sh")) initial = syllable.substr(0, 2);
  else if (!syllable.empty() && kInitialLetters.find(syllable[0]) != std::string_view::npos) initial = syllable.substr(0, 1);
  const std::string final_text = syllable.substr(initial.size());

  const IpaAlternatives* final_entry = nullptr;
  if (initial == "z" || initial == "c" || initial == "s") final_entry = find_in(zcs_finals_ipa(), final_text);
  else if (initial == "zh" || initial == "ch" || initial == "sh" || initial == "r")
    final_entry = find_in(retroflex_finals_ipa(), final_text);
  // The special tables hold only "i", so "zhang" finds its "ang" here, as do syllables with other
  // initials or none.
  if (!final_entry) final_entry = find_in(finals_ipa(), final_text);
  if (!final_entry) return err(G2PError(PinyinError::final_not_found(final_text)));

  const IpaAlternatives finals = apply_tone(*final_entry, tone);
  // Without an initial, one empty head is used rather than an empty list, so the loops below still
  // yield each final once.
  IpaAlternatives result = initial.empty() ? IpaAlternatives{IpaAlternative{}} : *find_in(initials_ipa(), initial);
  IpaAlternatives combined;
  // Pairs every initial with every final, first choices first: "ri" gives four alternatives,
  // starting with ɻ followed by the ɻ final.
  for (const IpaAlternative& head : result) {
    for (const IpaAlternative& tail : finals) {
      IpaAlternative& both = combined.emplace_back(head);
      both.insert(both.end(), tail.begin(), tail.end());
    }
  }
  if (combined.empty()) return err(G2PError::empty_data());
  return combined;
}

Result<std::string, G2PError> han_word_ipa(std::string_view word) {
  std::string out;
  for (std::size_t i = 0; i < word.size();) {
    const auto lead = static_cast<unsigned char>(word[i]);
    // The byte length of the character, read from its UTF-8 lead byte.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::string_view character = word.substr(i, length);
    i += length;
    const std::vector<std::string_view> readings = char_readings(character);
    // A character without a reading is passed through unchanged instead of failing the word.
    if (readings.empty()) {
      out += character;
      continue;
    }
    // Only the first reading is used, whatever the surrounding word. A trailing digit is its tone;
    // without one, tone 5 leaves the syllable unmarked.
    std::string_view syllable = readings.front();
    int tone = 5;
    if (!syllable.empty() && syllable.back() >= '0' && syllable.back() <= '9') {
      tone = syllable.back() - '0';
      syllable.remove_suffix(1);
    }
    SCRIVLY_TRY_ASSIGN(const IpaAlternatives alternatives, pinyin_to_ipa(syllable, tone));
    // Retoning part by part is enough, because a contour always lies within one part. For the
    // reading "hao3" the parts "x" and "au˧˩˧" give "xau↓".
    for (const IpaPart& part : alternatives.front()) out += retone(part);
  }
  return out;
}

}  // namespace scrivly::murmelo
