#include "murmelo/g2p/zhuyin.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "murmelo/g2p/embedded.h"
#include "murmelo/g2p/word_marks.h"
#include "platform/segmenter/key_bytes.h"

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

// Every piece of the map is at most four bytes long: its bytes packed into one number.
constexpr std::uint64_t packed_piece(std::string_view piece) {
  std::uint64_t key = piece.size();
  for (char c : piece) key = (key << 8) | static_cast<unsigned char>(c);
  return key;
}

// The map as an open-addressing table of packed pieces.
class ZhuyinMap {
 public:
  ZhuyinMap() {
    for (const auto& [piece, symbol] : kZhuyin) {
      const std::uint64_t key = packed_piece(piece);
      std::size_t i = slot_of(key);
      while (slots_[i].key != 0) i = (i + 1) % slots_.size();
      slots_[i] = {key, symbol};
      if (piece.size() == 1) single_[static_cast<unsigned char>(piece[0])] = symbol;
    }
  }

  // The symbol of `piece`, or null.
  const std::string_view* find(std::string_view piece) const {
    if (piece.size() == 1) {
      const std::string_view& symbol = single_[static_cast<unsigned char>(piece[0])];
      return symbol.empty() ? nullptr : &symbol;
    }
    if (piece.empty() || piece.size() > 4) return nullptr;
    const std::uint64_t key = packed_piece(piece);
    for (std::size_t i = slot_of(key);; i = (i + 1) % slots_.size()) {
      if (slots_[i].key == key) return &slots_[i].symbol;
      if (slots_[i].key == 0) return nullptr;
    }
  }

 private:
  struct Slot {
    std::uint64_t key = 0;  // 0: empty (no piece packs to 0)
    std::string_view symbol;
  };
  static std::size_t slot_of(std::uint64_t key) { return (key * 0x9E3779B97F4A7C15ull) >> 56; }
  std::array<Slot, 256> slots_{};
  std::array<std::string_view, 256> single_{};  // the one-byte pieces, by byte
};

const ZhuyinMap& zhuyin_map() {
  static const ZhuyinMap map;
  return map;
}

template <std::size_t N>
bool starts_with(std::string_view s, const char (&prefix)[N]) {
  return s.size() >= N - 1 && std::char_traits<char>::compare(s.data(), prefix, N - 1) == 0;
}

std::string_view initial_of(std::string_view reading) {
  if (reading.size() >= 2 && (starts_with(reading, "zh") || starts_with(reading, "ch") || starts_with(reading, "sh")))
    return reading.substr(0, 2);
  if (!reading.empty()) {
    switch (reading[0]) {
      case 'b': case 'c': case 'd': case 'f': case 'g': case 'h': case 'j': case 'k': case 'l':
      case 'm': case 'n': case 'p': case 'q': case 'r': case 's': case 't': case 'x': case 'z':
        return reading.substr(0, 1);
      default: break;
    }
  }
  return {};
}

// The final in its normal form, decided on its form as written.
// The first place where the two bytes `pair` stand in `s`.
std::size_t find_pair(std::string_view s, const char (&pair)[3]) {
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == pair[0] && s[i + 1] == pair[1]) return i;
  return std::string_view::npos;
}

std::string normal_final(std::string_view initial, std::string_view written) {
  std::string final_(written);
  if (const std::size_t u = find_pair(final_, "ü"); u != std::string::npos) final_.replace(u, 2, "v");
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
  if (const std::size_t iu = find_pair(final_, "iu"); iu != std::string::npos)
    final_.replace(iu, 2, "iou");
  else if (const std::size_t ui = find_pair(final_, "ui"); ui != std::string::npos)
    final_.replace(ui, 2, "uei");
  else if (const std::size_t un = find_pair(final_, "un"); un != std::string::npos)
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

// `Out` is std::string or SlackText.
template <class Out>
void append_symbol(Out& out, std::string_view piece) {
  const std::string_view* symbol = zhuyin_map().find(piece);
  out.append(symbol != nullptr ? *symbol : kNoSymbol);
}

// The symbols of one reading, appended piece by piece.
template <class Out>
void append_reading_slowly(Out& out, std::string_view reading, ReadingPieces& cut) {
  cut_reading(reading, cut);
  for (std::size_t i = 0; i < cut.count; ++i) {
    // Every "R" begins a piece of its own: erR gives er and R.
    const std::string_view piece = cut.parts[i];
    std::size_t start = 0;
    for (std::size_t r = 0; r < piece.size(); ++r) {
      if (piece[r] != 'R') continue;
      append_symbol(out, piece.substr(start, r - start));
      start = r;
    }
    append_symbol(out, piece.substr(start));
  }
}

// The symbol text of every reading the tables and the tone rules give, made once: each default
// reading with every tone and without one, its apical form, and the erhua forms of er.
class ReadingSymbols {
 public:
  ReadingSymbols() {
    std::vector<std::string> bases;
    const StringListBytes& list = embedded_readings().readings;
    for (std::size_t i = 1; i < list.ends.size() / 4; ++i) {
      std::string base(string_at(list, i));
      if (!base.empty() && base.back() >= '0' && base.back() <= '9') base.pop_back();
      bases.push_back(std::move(base));
    }
    std::sort(bases.begin(), bases.end());
    bases.erase(std::unique(bases.begin(), bases.end()), bases.end());
    std::vector<std::string> candidates = {"erR2", "erR5"};
    for (const std::string& base : bases) {
      for (const char* tone : {"", "1", "2", "3", "4", "5"}) {
        std::string reading = base + tone;
        candidates.push_back(reading);
        mark_apical(reading);
        candidates.push_back(std::move(reading));
      }
    }
    std::size_t size = 16;
    while (size < 2 * candidates.size()) size *= 2;
    slots_.assign(size, Slot{});
    ReadingPieces cut;
    for (const std::string& reading : candidates) {
      const std::uint64_t key = packed(reading);
      if (key == 0) continue;
      std::size_t i = slot_of(key);
      while (slots_[i].length != 0 && slots_[i].key != key) i = (i + 1) & (slots_.size() - 1);
      if (slots_[i].length != 0) continue;
      const std::size_t begin = text_.size();
      append_reading_slowly(text_, reading, cut);
      slots_[i] = {key, static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(text_.size() - begin)};
    }
    // Every symbol text is then followed by a block's bytes, for SlackText::append_short.
    text_.append(SlackText::kBlock, '\0');
  }

  // The symbol text of `reading`, or false when it is not one of those made.
  bool append(SlackText& out, std::string_view reading) const {
    const std::uint64_t key = packed(reading);
    if (key == 0) return false;
    for (std::size_t i = slot_of(key);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[i];
      if (slot.length == 0) return false;
      if (slot.key == key) {
        const char* symbols = text_.data() + slot.begin;
        if (slot.length <= SlackText::kBlock)
          out.append_short(symbols, slot.length);
        else
          out.append(std::string_view(symbols, slot.length));
        return true;
      }
    }
  }

 private:
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t begin = 0;
    std::uint32_t length = 0;  // 0: empty (every symbol text has a symbol)
  };
  // The bytes of a reading of one to eight bytes, none of them zero, the first one lowest: one
  // number for each such reading. 0 for any other text.
  static std::uint64_t packed(std::string_view reading) {
    const std::size_t size = reading.size();
    if (size == 0 || size > 8) return 0;
    const std::uint64_t key = segmenter::key_bytes::little_endian(reading.data(), size);
    // No zero byte among the reading's own: the bytes past them are set so that only those count.
    const std::uint64_t padded = size == 8 ? key : key | (~std::uint64_t{0} << (8 * size));
    if (((padded - 0x0101010101010101ull) & ~padded & 0x8080808080808080ull) != 0) return 0;
    return key;
  }
  std::size_t slot_of(std::uint64_t key) const {
    return static_cast<std::size_t>(((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1));
  }
  std::vector<Slot> slots_;
  std::string text_;
};

const ReadingSymbols& reading_symbols() {
  static const ReadingSymbols symbols;
  return symbols;
}

}  // namespace

void syllable_pieces(std::string_view reading, std::vector<std::string>& pieces) {
  ReadingPieces cut;
  cut_reading(reading, cut);
  for (std::size_t i = 0; i < cut.count; ++i) pieces.emplace_back(cut.parts[i]);
}

std::string word_zhuyin(const std::vector<std::string>& readings) {
  std::string out;
  append_word_zhuyin(out, readings);
  return out;
}

void append_word_zhuyin(std::string& out, const std::vector<std::string>& readings) {
  SlackText text;
  append_word_zhuyin(text, readings);
  out += text.view();
}

void append_word_zhuyin(SlackText& out, const std::vector<std::string>& readings) {
  const ReadingSymbols& symbols = reading_symbols();
  bool any = false;
  ReadingPieces cut;
  for (const std::string& reading : readings) {
    // Only an empty reading has no pieces.
    if (reading.empty()) continue;
    any = true;
    if (!symbols.append(out, reading)) append_reading_slowly(out, reading, cut);
  }
  if (!any) append_symbol(out, "");
}

}  // namespace scrivly::murmelo
