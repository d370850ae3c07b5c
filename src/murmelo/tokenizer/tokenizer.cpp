/*
 * Turns text into token ids by decoding and looking up one character at a time. Two constant
 * tables pair ids with code points; each is copied into a Vocabulary and sorted at compile time,
 * so a lookup is a binary search with no set-up at run time. tokenize picks the vocabulary and
 * tokenize_with collects the ids. Some ids stand for different characters in the two tables, so
 * ids made with one do not fit the other: 23 is U+3113 in the second generation and U+AB67 in the
 * first.
 */
#include "murmelo/tokenizer/tokenizer.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/segmenter/han.h"

namespace scrivly::murmelo {
namespace {

// One character's token id. Eight bits are enough because the highest id in either table is 177;
// an id above 255 would need a wider type. Neither table uses id 0, which tokenize_with keeps for
// the boundaries.
struct VocabEntry {
  std::uint8_t id;
  char32_t cp;
};

// Second generation (model version 1.1).
constexpr VocabEntry kVocab11[] = {
    {1, 0x3B}, {2, 0x3A}, {3, 0x2C}, {4, 0x2E}, {5, 0x21}, {6, 0x3F}, {7, 0x2F}, {9, 0x2014}, {10, 0x2026},
    {11, 0x22}, {12, 0x28}, {13, 0x29}, {14, 0x201C}, {15, 0x201D}, {16, 0x20}, {17, 0x303}, {18, 0x2A3},
    {19, 0x2A5}, {20, 0x2A6}, {21, 0x2A8}, {22, 0x1D5D}, {23, 0x3113}, {24, 0x41}, {25, 0x49}, {30, 0x3105},
    {31, 0x4F}, {32, 0x3106}, {33, 0x51}, {34, 0x52}, {35, 0x53}, {36, 0x54}, {37, 0x3107}, {38, 0x3108},
    {39, 0x57}, {40, 0x3109}, {41, 0x59}, {42, 0x1D4A}, {43, 0x61}, {44, 0x62}, {45, 0x63}, {46, 0x64},
    {47, 0x65}, {48, 0x66}, {49, 0x310A}, {50, 0x68}, {51, 0x69}, {52, 0x6A}, {53, 0x6B}, {54, 0x6C},
    {55, 0x6D}, {56, 0x6E}, {57, 0x6F}, {58, 0x70}, {59, 0x71}, {60, 0x72}, {61, 0x73}, {62, 0x74},
    {63, 0x75}, {64, 0x76}, {65, 0x77}, {66, 0x78}, {67, 0x79}, {68, 0x7A}, {69, 0x251}, {70, 0x250},
    {71, 0x252}, {72, 0xE6}, {73, 0x310B}, {74, 0x310C}, {75, 0x3B2}, {76, 0x254}, {77, 0x255}, {78, 0xE7},
    {79, 0x310D}, {80, 0x256}, {81, 0xF0}, {82, 0x2A4}, {83, 0x259}, {84, 0x310E}, {85, 0x3126}, {86, 0x25B},
    {87, 0x25C}, {88, 0x310F}, {89, 0x3110}, {90, 0x25F}, {91, 0x3111}, {92, 0x261}, {93, 0x3112},
    {94, 0x3114}, {95, 0x3115}, {96, 0x3117}, {97, 0x3118}, {98, 0x3119}, {99, 0x6708}, {100, 0x311A},
    {101, 0x268}, {102, 0x26A}, {103, 0x29D}, {104, 0x311B}, {105, 0x311D}, {106, 0x311E}, {107, 0x311F},
    {108, 0x3120}, {109, 0x3121}, {110, 0x26F}, {111, 0x270}, {112, 0x14B}, {113, 0x273}, {114, 0x272},
    {115, 0x274}, {116, 0xF8}, {117, 0x3122}, {118, 0x278}, {119, 0x3B8}, {120, 0x153}, {121, 0x3123},
    {122, 0x3124}, {123, 0x279}, {124, 0x3125}, {125, 0x27E}, {126, 0x3116}, {127, 0x3127}, {128, 0x281},
    {129, 0x27D}, {130, 0x282}, {131, 0x283}, {132, 0x288}, {133, 0x2A7}, {134, 0x3128}, {135, 0x28A},
    {136, 0x28B}, {137, 0x3129}, {138, 0x28C}, {139, 0x263}, {140, 0x311C}, {141, 0x312D}, {142, 0x3C7},
    {143, 0x28E}, {144, 0x5341}, {145, 0x538B}, {146, 0x8A00}, {147, 0x292}, {148, 0x294}, {149, 0x9633},
    {150, 0x8981}, {151, 0x9634}, {152, 0x5E94}, {153, 0x7528}, {154, 0x53C8}, {155, 0x4E2D}, {156, 0x2C8},
    {157, 0x2CC}, {158, 0x2D0}, {159, 0x7A75}, {160, 0x5916}, {161, 0x4E07}, {162, 0x2B0}, {163, 0x738B},
    {164, 0x2B2}, {165, 0x4E3A}, {166, 0x6587}, {167, 0x74EE}, {168, 0x6211}, {169, 0x33}, {170, 0x35},
    {171, 0x31}, {172, 0x32}, {173, 0x34}, {175, 0x5143}, {176, 0x4E91}, {177, 0x1D7B},
};

// First generation (model version 1.0).
constexpr VocabEntry kVocab10[] = {
    {1, 0x3B}, {2, 0x3A}, {3, 0x2C}, {4, 0x2E}, {5, 0x21}, {6, 0x3F}, {9, 0x2014}, {10, 0x2026}, {11, 0x22},
    {12, 0x28}, {13, 0x29}, {14, 0x201C}, {15, 0x201D}, {16, 0x20}, {17, 0x303}, {18, 0x2A3}, {19, 0x2A5},
    {20, 0x2A6}, {21, 0x2A8}, {22, 0x1D5D}, {23, 0xAB67}, {24, 0x41}, {25, 0x49}, {31, 0x4F}, {33, 0x51},
    {35, 0x53}, {36, 0x54}, {39, 0x57}, {41, 0x59}, {42, 0x1D4A}, {43, 0x61}, {44, 0x62}, {45, 0x63},
    {46, 0x64}, {47, 0x65}, {48, 0x66}, {50, 0x68}, {51, 0x69}, {52, 0x6A}, {53, 0x6B}, {54, 0x6C},
    {55, 0x6D}, {56, 0x6E}, {57, 0x6F}, {58, 0x70}, {59, 0x71}, {60, 0x72}, {61, 0x73}, {62, 0x74},
    {63, 0x75}, {64, 0x76}, {65, 0x77}, {66, 0x78}, {67, 0x79}, {68, 0x7A}, {69, 0x251}, {70, 0x250},
    {71, 0x252}, {72, 0xE6}, {75, 0x3B2}, {76, 0x254}, {77, 0x255}, {78, 0xE7}, {80, 0x256}, {81, 0xF0},
    {82, 0x2A4}, {83, 0x259}, {85, 0x25A}, {86, 0x25B}, {87, 0x25C}, {90, 0x25F}, {92, 0x261}, {99, 0x265},
    {101, 0x268}, {102, 0x26A}, {103, 0x29D}, {110, 0x26F}, {111, 0x270}, {112, 0x14B}, {113, 0x273},
    {114, 0x272}, {115, 0x274}, {116, 0xF8}, {118, 0x278}, {119, 0x3B8}, {120, 0x153}, {123, 0x279},
    {125, 0x27E}, {126, 0x27B}, {128, 0x281}, {129, 0x27D}, {130, 0x282}, {131, 0x283}, {132, 0x288},
    {133, 0x2A7}, {135, 0x28A}, {136, 0x28B}, {138, 0x28C}, {139, 0x263}, {140, 0x264}, {142, 0x3C7},
    {143, 0x28E}, {147, 0x292}, {148, 0x294}, {156, 0x2C8}, {157, 0x2CC}, {158, 0x2D0}, {162, 0x2B0},
    {164, 0x2B2}, {169, 0x2193}, {171, 0x2192}, {172, 0x2197}, {173, 0x2198}, {177, 0x1D7B},
};

// A vocabulary sorted by code point for lookup.
template <std::size_t N>
struct Vocabulary {
  std::array<VocabEntry, N> by_cp{};

  // The tables are written in id order, which a search by code point cannot use, so a sorted copy
  // is made. A code point must stand only once in a table, or the search would reach just one of
  // its ids.
  explicit constexpr Vocabulary(const VocabEntry (&entries)[N]) {
    std::copy(std::begin(entries), std::end(entries), by_cp.begin());
    std::sort(by_cp.begin(), by_cp.end(), [](const VocabEntry& a, const VocabEntry& b) { return a.cp < b.cp; });
  }

  // The id of `cp`, or -1 when the vocabulary lacks it. The result is an int because the unsigned
  // id type could not hold -1.
  int id_of(char32_t cp) const {
    // Finds the first entry not below `cp`. For U+002F in the first generation that is U+003A,
    // which differs, so the result is -1; the second generation holds U+002F and gives 7.
    auto it = std::lower_bound(by_cp.begin(), by_cp.end(), cp,
                               [](const VocabEntry& e, char32_t c) { return e.cp < c; });
    // The end test comes first: for a code point above the whole table there is no entry to read.
    return it != by_cp.end() && it->cp == cp ? it->id : -1;
  }
};

// The table's length is deduced as N, so the two vocabularies are distinct types, which is why
// tokenize_with is a template.
constexpr Vocabulary vocab_1_1(kVocab11);
constexpr Vocabulary vocab_1_0(kVocab10);

// With the second generation "ㄓ十4" gives 0, 23, 144, 173, 0. The first generation has none of
// these characters and gives 0, 0, as empty text does.
template <class Vocab>
std::vector<std::int64_t> tokenize_with(const Vocab& vocab, std::string_view phonemes) {
  std::vector<std::int64_t> ids;
  // One id per character and two boundaries: an upper bound, since dropped characters add nothing.
  ids.reserve(segmenter::character_count(phonemes) + 2);
  ids.push_back(0);
  for (std::size_t pos = 0; pos < phonemes.size();) {
    std::size_t length = 0;
    // decode_at also sets `length`, the bytes this character takes. The position moves on by it
    // whether or not an id was found, so an unknown character such as "❓" is skipped whole.
    const int id = vocab.id_of(segmenter::decode_at(phonemes, pos, length));
    pos += length;
    if (id >= 0) ids.push_back(id);
  }
  ids.push_back(0);
  return ids;
}

}  // namespace

std::vector<std::int64_t> tokenize(std::string_view phonemes, bool is_v11) {
  return is_v11 ? tokenize_with(vocab_1_1, phonemes) : tokenize_with(vocab_1_0, phonemes);
}

}  // namespace scrivly::murmelo
