#pragma once
// The Mandarin front end's built-in tables, laid out by tools/g2p_data at build time as
// little-endian bytes: the default reading of each character, and the syllables of each phrase
// of the phrase list by its slot in the built-in word table (whose extended dictionary holds
// every phrase).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace scrivly::murmelo {

// Strings one after another: string i is text[ends[i - 1], ends[i]) with 4-byte ends (the one
// before string 0 is 0).
struct StringListBytes {
  std::string_view ends;
  std::string_view text;
};

inline constexpr char32_t kReadingFlatFirst = 0x3400;
inline constexpr char32_t kReadingFlatEnd = 0xA000;

struct ReadingTableBytes {
  StringListBytes readings;  // reading 0 is "" (no reading)
  std::string_view flat;     // a 2-byte reading per code point from kReadingFlatFirst to kReadingFlatEnd
  std::string_view other_chars;     // the other code points with a reading, 4 bytes each, ascending
  std::string_view other_readings;  // a 2-byte reading for each of them
};

struct PhraseSyllablesBytes {
  std::string_view slots;  // a 4-byte string (0: not a phrase) per slot of the word table
  StringListBytes syllables;  // string 0 is ""
};

// Element `index` of an array of T in `bytes`.
template <class T>
T load_at(std::string_view bytes, std::size_t index) {
  T value;
  std::memcpy(&value, bytes.data() + index * sizeof(T), sizeof(T));
  return value;
}

inline std::string_view string_at(const StringListBytes& list, std::size_t index) {
  const std::uint32_t begin = index == 0 ? 0 : load_at<std::uint32_t>(list.ends, index - 1);
  return list.text.substr(begin, load_at<std::uint32_t>(list.ends, index) - begin);
}

const ReadingTableBytes& embedded_readings();
const PhraseSyllablesBytes& embedded_phrase_syllables();

}  // namespace scrivly::murmelo
