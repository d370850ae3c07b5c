#include "murmelo/g2p/readings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <unordered_map>

#include "murmelo/g2p/embedded.h"
#include "murmelo/phrases/phrase_table.h"
#include "platform/blob/blob.h"
#include "platform/segmenter/default/default_segmenter.h"
#include "platform/segmenter/han.h"

namespace scrivly::murmelo {
namespace {

// Default readings: a flat table for the main ideograph blocks, a map for the rest.
class CharReadingTable {
 public:
  CharReadingTable() : text_(blob::decompress(embedded_char_readings())) {
    std::string_view lines = text_;
    while (!lines.empty()) {
      const std::string_view line = segmenter::next_line(lines);
      const std::size_t space = line.find(' ');
      if (space == std::string_view::npos) continue;
      unsigned long cp = 0;
      auto [ptr, ec] = std::from_chars(line.data(), line.data() + space, cp, 16);
      if (ec != std::errc{} || ptr != line.data() + space) continue;
      const std::string_view reading = line.substr(space + 1);
      if (cp >= kFlatFirst && cp < kFlatFirst + flat_.size())
        flat_[cp - kFlatFirst] = reading;
      else
        other_.emplace(static_cast<char32_t>(cp), reading);
    }
  }

  std::string_view find(char32_t cp) const {
    if (cp >= kFlatFirst && cp < kFlatFirst + flat_.size()) return flat_[cp - kFlatFirst];
    auto it = other_.find(cp);
    return it == other_.end() ? std::string_view{} : it->second;
  }

 private:
  static constexpr char32_t kFlatFirst = 0x3400;
  std::string text_;
  std::array<std::string_view, 0xA000 - 0x3400> flat_{};
  std::unordered_map<char32_t, std::string_view> other_;
};

const CharReadingTable& char_reading_table() {
  static const CharReadingTable table;
  return table;
}

// Calls f(reading) for each character of `word` that has a default reading, in order.
template <class F>
void for_each_char_reading(std::string_view word, F f) {
  const CharReadingTable& table = char_reading_table();
  for (std::size_t pos = 0; pos < word.size();) {
    std::size_t length = 0;
    const std::string_view reading = table.find(segmenter::decode_at(word, pos, length));
    pos += length;
    if (!reading.empty()) f(reading);
  }
}

// The phrase list with its table, and the segmenter extended by its phrases.
struct PhraseData {
  std::string text = blob::decompress(embedded_phrase_list());
  PhraseTable table = PhraseTable::parse(text);
  segmenter::Segmenter segmenter = segmenter::default_segmenter();

  PhraseData() {
    const std::string freqs = blob::decompress(embedded_phrase_frequencies());
    if (!add_phrases_with(segmenter, table, read_frequencies(freqs))) add_phrases(segmenter, table);
  }
};

const PhraseData& phrase_data() {
  static const PhraseData data;
  return data;
}

}  // namespace

std::string_view char_reading(char32_t cp) { return char_reading_table().find(cp); }

std::vector<std::string_view> char_readings(std::string_view word) {
  std::vector<std::string_view> out;
  out.reserve(word.size() / 3 + 1);
  for_each_char_reading(word, [&](std::string_view reading) { out.push_back(reading); });
  return out;
}

std::vector<std::string> word_readings(std::string_view word) {
  std::vector<std::string> out;
  if (const std::optional<std::string_view> syllables = phrase_data().table.syllables(word)) {
    std::string_view rest = *syllables;
    out.reserve(static_cast<std::size_t>(std::count(rest.begin(), rest.end(), ' ')) + 1);
    while (true) {
      const std::size_t space = rest.find(' ');
      out.emplace_back(rest.substr(0, space));
      if (space == std::string_view::npos) break;
      rest.remove_prefix(space + 1);
    }
    return out;
  }
  out.reserve(word.size() / 3 + 1);
  for_each_char_reading(word, [&](std::string_view reading) { out.emplace_back(reading); });
  return out;
}

std::string_view phrase_syllables(std::string_view phrase) {
  return phrase_data().table.syllables(phrase).value_or(std::string_view{});
}

const segmenter::Segmenter& phrase_segmenter() { return phrase_data().segmenter; }

}  // namespace scrivly::murmelo
