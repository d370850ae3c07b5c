#include "murmelo/g2p/merge_words.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivly::murmelo {
namespace {

using Words = std::vector<TaggedWord>;

// A word as the test writes it: its text, tag and slot.
struct Piece {
  const char* word;
  const char* tag;
  std::uint32_t slot = kSlotUnknown;
};

// The pieces as words cut from one text, as merge_words takes them: `text` holds them all.
Words words_of(const std::vector<Piece>& pieces, std::string& text) {
  text.clear();
  for (const Piece& p : pieces) text += p.word;
  Words words;
  std::size_t at = 0;
  for (const Piece& p : pieces) {
    const std::size_t size = std::string_view(p.word).size();
    words.push_back({std::string_view(text).substr(at, size), p.tag, p.slot});
    at += size;
  }
  return words;
}

}  // namespace

void PrintTo(const TaggedWord& w, std::ostream* os) { *os << w.word << "/" << w.tag; }

namespace {

TEST(MergeWords, Passes) {
  struct Case {
    const char* name;
    std::vector<Piece> in;
    std::vector<Piece> out;
  };
  const Case cases[] = {
      {"bu_joins_the_next_word", {{"不", "d"}, {"好", "a"}}, {{"不好", "a"}}},
      {"bu_alone_at_the_end", {{"好", "a"}, {"不", "d"}}, {{"好", "a"}, {"不", "d"}}},
      {"bu_not_before_punctuation", {{"不", "d"}, {",", "x"}}, {{"不", "d"}, {",", "x"}}},
      {"verb_yi_verb", {{"看", "v"}, {"一", "m"}, {"看", "v"}}, {{"看一看", "v"}}},
      {"yi_joins_the_next_word", {{"一", "m"}, {"个", "q"}}, {{"一个", "m"}}},
      {"repeat", {{"看", "v"}, {"看", "v"}}, {{"看看", "v"}}},
      {"repeat_not_of_eng", {{"ok", "eng"}, {"ok", "eng"}}, {{"ok", "eng"}, {"ok", "eng"}}},
      // Pass 5 joins 我 and 也, which then take no further word; pass 6 joins 好 at the boundary.
      {"third_tones", {{"我", "r"}, {"也", "d"}, {"好", "a"}}, {{"我也好", "r"}}},
      {"third_tones_at_most_three_characters", {{"我", "r"}, {"也", "d"}, {"好", "a"}, {"走", "v"}},
       {{"我也", "r"}, {"好走", "a"}}},
      // A word of two equal characters is never extended.
      {"equal_characters_stay", {{"好好", "z"}, {"想", "v"}}, {{"好好", "z"}, {"想", "v"}}},
      {"er_joins_an_ordinary_word", {{"花", "n"}, {"儿", "n"}}, {{"花儿", "n"}}},
      {"er_not_after_x", {{",", "x"}, {"儿", "n"}}, {{",", "x"}, {"儿", "n"}}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    std::string text, expected_text;
    Words words = words_of(c.in, text);
    merge_words(words);
    EXPECT_EQ(words, words_of(c.out, expected_text)) << c.name;
  }
}

TEST(MergeWords, AJoinedWordForgetsItsSlot) {
  struct Case {
    const char* name;
    std::vector<Piece> in;
    std::vector<std::uint32_t> slots;  // after the passes
  };
  const Case cases[] = {
      {"bu", {{"不", "d", 1}, {"好", "a", 2}, {",", "x", 3}}, {kSlotUnknown, 3}},
      {"verb_yi_verb", {{"看", "v", 1}, {"一", "m", 2}, {"看", "v", 3}, {"书", "n", 4}}, {kSlotUnknown, 4}},
      {"repeat", {{"看", "v", 1}, {"看", "v", 2}}, {kSlotUnknown}},
      {"third_tones", {{"我", "r", 1}, {"也", "d", 2}, {",", "x", 3}}, {kSlotUnknown, 3}},
      {"er", {{"花", "n", 1}, {"儿", "n", 2}}, {kSlotUnknown}},
      {"none", {{"他", "r", 1}, {"来", "v", 2}}, {1, 2}},
  };
  for (const Case& c : cases) {
    std::string text;
    Words words = words_of(c.in, text);
    merge_words(words);
    std::vector<std::uint32_t> slots;
    for (const TaggedWord& w : words) slots.push_back(w.slot);
    EXPECT_EQ(slots, c.slots) << c.name;
  }
}

}  // namespace
}  // namespace scrivly::murmelo
