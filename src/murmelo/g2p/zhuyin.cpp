#include "murmelo/g2p/zhuyin.h"

#include <utility>

#include "platform/segmenter/flat_string_map.h"

namespace scrivly::murmelo {
namespace {

constexpr std::pair<std::string_view, std::string_view> kZhuyin[] = {
    // Initials.
    {"b", "ㄅ"}, {"p", "ㄆ"}, {"m", "ㄇ"}, {"f", "ㄈ"}, {"d", "ㄉ"}, {"t", "ㄊ"}, {"n", "ㄋ"}, {"l", "ㄌ"},
    {"g", "ㄍ"}, {"k", "ㄎ"}, {"h", "ㄏ"}, {"j", "ㄐ"}, {"q", "ㄑ"}, {"x", "ㄒ"}, {"zh", "ㄓ"}, {"ch", "ㄔ"},
    {"sh", "ㄕ"}, {"r", "ㄖ"}, {"z", "ㄗ"}, {"c", "ㄘ"}, {"s", "ㄙ"},
    // Simple finals.
    {"a", "ㄚ"}, {"o", "ㄛ"}, {"e", "ㄜ"}, {"ie", "ㄝ"}, {"ai", "ㄞ"}, {"ei", "ㄟ"}, {"ao", "ㄠ"}, {"ou", "ㄡ"},
    {"an", "ㄢ"}, {"en", "ㄣ"}, {"ang", "ㄤ"}, {"eng", "ㄥ"}, {"er", "ㄦ"}, {"i", "ㄧ"}, {"u", "ㄨ"}, {"v", "ㄩ"},
    {"ii", "ㄭ"},
    // Compound finals and the vowel after zh, ch, sh, r, one character each.
    {"iii", "十"}, {"ve", "月"}, {"ia", "压"}, {"ian", "言"}, {"iang", "阳"}, {"iao", "要"}, {"in", "阴"},
    {"ing", "应"}, {"iong", "用"}, {"iou", "又"}, {"ong", "中"}, {"ua", "穵"}, {"uai", "外"}, {"uan", "万"},
    {"uang", "王"}, {"uei", "为"}, {"uen", "文"}, {"ueng", "瓮"}, {"uo", "我"}, {"van", "元"}, {"vn", "云"},
    // Pieces that stand for themselves.
    {";", ";"}, {":", ":"}, {",", ","}, {".", "."}, {"!", "!"}, {"?", "?"}, {"/", "/"}, {"—", "—"}, {"…", "…"},
    {"\"", "\""}, {"(", "("}, {")", ")"}, {"“", "“"}, {"”", "”"}, {" ", " "}, {"1", "1"}, {"2", "2"},
    {"3", "3"}, {"4", "4"}, {"5", "5"}, {"R", "R"},
};

constexpr std::string_view kNoSymbol = "❓";

const segmenter::FlatStringMap<std::string_view>& zhuyin_map() {
  static const segmenter::FlatStringMap<std::string_view> map = [] {
    segmenter::FlatStringMap<std::string_view> m(std::size(kZhuyin));
    for (const auto& [piece, symbol] : kZhuyin) {
      bool inserted = false;
      *m.find_or_insert(piece, symbol, inserted) = symbol;
    }
    return m;
  }();
  return map;
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string_view initial_of(std::string_view reading) {
  if (reading.size() >= 2 && (starts_with(reading, "zh") || starts_with(reading, "ch") || starts_with(reading, "sh")))
    return reading.substr(0, 2);
  if (!reading.empty() && std::string_view("bcdfghjklmnpqrstxz").find(reading[0]) != std::string_view::npos)
    return reading.substr(0, 1);
  return {};
}

// The final in its normal form, decided on its form as written.
std::string normal_final(std::string_view initial, std::string_view written) {
  std::string final_(written);
  if (const std::size_t u = final_.find("ü"); u != std::string::npos) final_.replace(u, std::string_view("ü").size(), "v");
  const bool one_character = written.size() == 1;
  if (starts_with(written, "u") && !initial.empty()) {
    if (initial == "j" || initial == "q" || initial == "x") final_[0] = 'v';
  } else if (one_character && (written == "y" || written == "w")) {
    final_ = written == "y" ? "i" : "u";
  } else if (starts_with(written, "y")) {
    if (starts_with(written, "yu"))
      final_.replace(0, 2, "v");
    else if (starts_with(written, "yi"))
      final_.replace(0, 2, "i");
    else
      final_.replace(0, 1, "i");
  } else if (starts_with(written, "w")) {
    final_.replace(0, starts_with(written, "wu") ? 2 : 1, "u");
  }
  if (const std::size_t at = final_.find("iu"); at != std::string::npos)
    final_.replace(at, 2, "iou");
  else if (const std::size_t ui = final_.find("ui"); ui != std::string::npos)
    final_.replace(ui, 2, "uei");
  else if (const std::size_t un = final_.find("un"); un != std::string::npos)
    final_.replace(un, 2, "uen");
  return final_;
}

// The pieces of one reading, viewing `reading` and `final_`.
struct ReadingPieces {
  std::string final_;
  std::string_view parts[3];
  std::size_t count = 0;
  char tone = '5';
};

void cut_reading(std::string_view reading, ReadingPieces& out) {
  out.count = 0;
  if (reading.empty()) return;
  const std::string_view initial = initial_of(reading);
  out.final_ = normal_final(initial, reading.substr(initial.size()));
  const std::string_view final_ = out.final_;
  if (!initial.empty()) out.parts[out.count++] = initial;
  if (final_.empty()) return;
  if (zh_punctuation_contains(final_)) {
    if (final_ != initial) out.parts[out.count++] = final_;
    return;
  }
  const char last = final_.back();
  const bool has_tone = last >= '0' && last <= '9';
  out.tone = has_tone ? last : '5';
  out.parts[out.count++] = has_tone ? final_.substr(0, final_.size() - 1) : final_;
  out.parts[out.count++] = std::string_view(&out.tone, 1);
}

void append_symbol(std::string& out, std::string_view piece) {
  const std::string_view* symbol = zhuyin_map().find(piece);
  out += symbol != nullptr ? *symbol : kNoSymbol;
}

}  // namespace

void syllable_pieces(std::string_view reading, std::vector<std::string>& pieces) {
  ReadingPieces cut;
  cut_reading(reading, cut);
  for (std::size_t i = 0; i < cut.count; ++i) pieces.emplace_back(cut.parts[i]);
}

std::string word_zhuyin(const std::vector<std::string>& readings) {
  std::string out;
  std::size_t pieces = 0;
  ReadingPieces cut;
  for (const std::string& reading : readings) {
    cut_reading(reading, cut);
    for (std::size_t i = 0; i < cut.count; ++i, ++pieces) {
      // Every "R" begins a piece of its own: erR gives er and R.
      const std::string_view piece = cut.parts[i];
      std::size_t start = 0;
      for (std::size_t r = piece.find('R'); r != std::string_view::npos; r = piece.find('R', r + 1)) {
        append_symbol(out, piece.substr(start, r - start));
        start = r;
      }
      append_symbol(out, piece.substr(start));
    }
  }
  if (pieces == 0) append_symbol(out, "");
  return out;
}

}  // namespace scrivly::murmelo
