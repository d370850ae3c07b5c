/*
 * Finds readings in the embedded tables: a character's by direct index or binary search, a word's
 * through its slot in the built-in word table. A slot that leads to phrase syllables yields those,
 * split at spaces; otherwise the word's characters are read one by one. The string views returned
 * point into the tables, while word_readings_into copies into strings the caller owns.
 */
#include "murmelo/g2p/readings.h"

#include <algorithm>
#include <optional>

#include "murmelo/g2p/embedded.h"
#include "platform/segmenter/default/default_segmenter.h"
#include "platform/segmenter/default/embedded.h"
#include "platform/segmenter/han.h"

namespace scrivly::murmelo {
namespace {

std::string_view find_char_reading(char32_t cp) {
  const ReadingTableBytes& table = embedded_readings();
  // U+4E00, for example, loads element 0x4E00 - 0x3400 = 0x1A00, the number of its reading; number
  // 0 gives the empty view.
  if (cp >= kReadingFlatFirst && cp < kReadingFlatEnd)
    return string_at(table.readings, load_at<std::uint16_t>(table.flat, cp - kReadingFlatFirst));
  std::size_t low = 0;
  // Four bytes per code point. An empty table has to return before element high - 1 is loaded.
  std::size_t high = table.other_chars.size() / 4;
  // Most characters outside the flat range (ASCII, punctuation) lie outside the others' range too.
  if (high == 0 || cp < load_at<std::uint32_t>(table.other_chars, 0) ||
      cp > load_at<std::uint32_t>(table.other_chars, high - 1))
    return {};
  // Candidates lie in [low, high), which relies on other_chars ascending; the index found also
  // selects the entry in other_readings.
  while (low < high) {
    const std::size_t mid = (low + high) / 2;
    const auto at = load_at<std::uint32_t>(table.other_chars, mid);
    if (at == cp) return string_at(table.readings, load_at<std::uint16_t>(table.other_readings, mid));
    if (at < cp)
      low = mid + 1;
    else
      high = mid;
  }
  return {};
}

// Calls f(reading) for each character of `word` that has a default reading, in order.
template <class F>
void for_each_char_reading(std::string_view word, F f) {
  for (std::size_t pos = 0; pos < word.size();) {
    std::size_t length = 0;
    const std::string_view reading = find_char_reading(segmenter::decode_at(word, pos, length));
    pos += length;
    if (!reading.empty()) f(reading);
  }
}

const segmenter::Segmenter& extended_segmenter() {
  // C++ runs this initialisation once, even if several threads arrive together.
  static const segmenter::Segmenter segmenter = segmenter::default_segmenter(segmenter::BuiltInWords::Extended);
  return segmenter;
}

std::optional<std::string_view> syllables_at(std::uint32_t slot) {
  // Any other value must be a real slot, as load_at checks no bounds: kSlotUnknown has to be
  // resolved through built_in_slot first.
  if (slot == segmenter::kNoSlot) return std::nullopt;
  const PhraseSyllablesBytes& table = embedded_phrase_syllables();
  const auto index = load_at<std::uint32_t>(table.slots, slot);
  // The word table also holds words that are not phrases; these fall back to character readings.
  if (index == 0) return std::nullopt;
  return string_at(table.syllables, index);
}

std::optional<std::string_view> find_phrase_syllables(std::string_view phrase) {
  return syllables_at(built_in_slot(phrase));
}

}  // namespace

std::uint32_t built_in_slot(std::string_view word) {
  return segmenter::WordTable(segmenter::embedded_word_table()).find(word);
}

std::string_view char_reading(char32_t cp) { return find_char_reading(cp); }

std::vector<std::string_view> char_readings(std::string_view word) {
  std::vector<std::string_view> out;
  // Characters of the flat range take three UTF-8 bytes each, so this is room enough for a word
  // made of them.
  out.reserve(word.size() / 3 + 1);
  for_each_char_reading(word, [&](std::string_view reading) { out.push_back(reading); });
  return out;
}

void word_readings_into(std::string_view word, std::vector<std::string>& out) {
  word_readings_into(word, built_in_slot(word), out);
}

void word_readings_into(std::string_view word, std::uint32_t slot, std::vector<std::string>& out) {
  out.clear();
  if (const std::optional<std::string_view> syllables = syllables_at(slot)) {
    // Syllables are a few bytes long: a plain scan finds the spaces sooner than a search call.
    const char* begin = syllables->data();
    const char* const end = begin + syllables->size();
    // The end counts as a separator, so the last syllable is added too: "chao2 yang2" gives
    // "chao2" at the space and "yang2" at the end.
    for (const char* at = begin;; ++at) {
      if (at == end || *at == ' ') {
        out.emplace_back(begin, static_cast<std::size_t>(at - begin));
        if (at == end) break;
        begin = at + 1;
      }
    }
    return;
  }
  for_each_char_reading(word, [&](std::string_view reading) { out.emplace_back(reading); });
}

std::vector<std::string> word_readings(std::string_view word) {
  std::vector<std::string> out;
  out.reserve(word.size() / 3 + 1);
  word_readings_into(word, out);
  return out;
}

std::string_view phrase_syllables(std::string_view phrase) {
  return find_phrase_syllables(phrase).value_or(std::string_view{});
}

const segmenter::Segmenter& phrase_segmenter() { return extended_segmenter(); }

}  // namespace scrivly::murmelo
