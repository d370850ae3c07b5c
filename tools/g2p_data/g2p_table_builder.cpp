/*
 * Packs character readings and phrase syllables into byte strings that can be indexed by character
 * or by word slot. Both builders hand their strings to a BuiltStringList, which numbers them from
 * zero, and add the empty string first, so index 0 stands for no entry. The other columns hold raw
 * integers in the byte order of the machine that runs the build.
 */
#include "tools/g2p_data/g2p_table_builder.h"

#include <charconv>
#include <map>
#include <unordered_map>
#include <vector>

#include "murmelo/g2p/embedded.h"
#include "platform/segmenter/han.h"

namespace scrivly::tools {
namespace {

template <class T>
void append_bytes(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

std::uint32_t BuiltStringList::add(std::string_view s) {
  // ends holds where each string stops, so string i starts at the end of string i - 1: adding an
  // empty string, then ma1, then hao3 gives ends 0, 3, 7 and indices 0, 1, 2.
  text.append(s);
  append_bytes(ends, static_cast<std::uint32_t>(text.size()));
  return static_cast<std::uint32_t>(ends.size() / 4 - 1);
}

std::optional<BuiltReadings> build_readings(std::string_view lines, std::string& error) {
  std::vector<std::string_view> flat(murmelo::kReadingFlatEnd - murmelo::kReadingFlatFirst);
  std::map<char32_t, std::string_view> other;
  while (!lines.empty()) {
    const std::string_view line = segmenter::next_line(lines);
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) continue;
    unsigned long cp = 0;
    auto [ptr, ec] = std::from_chars(line.data(), line.data() + space, cp, 16);
    // The number must run right up to the space, so U+4E00 or 4E0G before it drops the whole line.
    if (ec != std::errc{} || ptr != line.data() + space) continue;
    const std::string_view reading = line.substr(space + 1);
    if (cp >= murmelo::kReadingFlatFirst && cp < murmelo::kReadingFlatEnd)
      flat[cp - murmelo::kReadingFlatFirst] = reading;
    else
      other.emplace(static_cast<char32_t>(cp), reading);
  }
  BuiltReadings built;
  std::unordered_map<std::string_view, std::uint16_t> index;
  auto reading_index = [&](std::string_view reading) -> std::optional<std::uint16_t> {
    // Must agree with the empty string added first below; an empty reading is never put in the
    // index.
    if (reading.empty()) return 0;
    if (const auto it = index.find(reading); it != index.end()) return it->second;
    const std::uint32_t i = built.readings.add(reading);
    if (i > 0xFFFF) return std::nullopt;
    return index[reading] = static_cast<std::uint16_t>(i);
  };
  built.readings.add("");
  for (std::string_view reading : flat) {
    const std::optional<std::uint16_t> i = reading_index(reading);
    if (!i) {
      error = "more than 65535 readings";
      return std::nullopt;
    }
    append_bytes(built.flat, *i);
  }
  // The map iterates in ascending code point order, so other_chars comes out sorted, with
  // other_readings parallel to it.
  for (const auto& [cp, reading] : other) {
    const std::optional<std::uint16_t> i = reading_index(reading);
    if (!i) {
      error = "more than 65535 readings";
      return std::nullopt;
    }
    append_bytes(built.other_chars, static_cast<std::uint32_t>(cp));
    append_bytes(built.other_readings, *i);
  }
  return built;
}

std::optional<BuiltPhraseSyllables> build_phrase_syllables(const murmelo::PhraseTable& phrases,
                                                           const segmenter::WordTable& words, std::string& error) {
  // Slots whose word is no phrase stay 0, the empty syllables.
  std::vector<std::uint32_t> slots(words.slot_count(), 0);
  BuiltPhraseSyllables built;
  built.syllables.add("");
  for (std::string_view phrase : phrases.phrases()) {
    const std::uint32_t slot = words.find(phrase);
    if (slot == segmenter::kNoSlot) {
      error = "the word table lacks the phrase " + std::string(phrase);
      return std::nullopt;
    }
    slots[slot] = built.syllables.add(*phrases.syllables(phrase));
  }
  for (std::uint32_t s : slots) append_bytes(built.slots, s);
  return built;
}

}  // namespace scrivly::tools
