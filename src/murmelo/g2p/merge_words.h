#pragma once
// Joins words of the segmenter's cut before tone sandhi: 不 and 一 with what follows, verb–一–verb,
// repeated words, runs of third tones, and a trailing 儿.

#include <cstdint>
#include <string_view>
#include <vector>

namespace scrivly::murmelo {

// A slot that says nothing about the word: look it up.
inline constexpr std::uint32_t kSlotUnknown = 0xFFFFFFFE;

struct TaggedWord {
  // A piece of the text the list was cut from: a join makes it the pieces it took together.
  std::string_view word;
  // A view of text that outlives the list: a tag of the built-in dictionary or a literal.
  std::string_view tag;
  // Where the cut found the word in the built-in word table (segmenter::kNoSlot: not there), so
  // its readings need no second search; kSlotUnknown once a pass has joined it with another.
  std::uint32_t slot = kSlotUnknown;
  friend bool operator==(const TaggedWord& a, const TaggedWord& b) { return a.word == b.word && a.tag == b.tag; }
};

// What the third-tone passes know of a word's readings (its char readings, or the single
// reading "0" when its tag is not ordinary), and whether one of them has extended it.
struct ThirdTones {
  bool all = true;     // every reading ends in 3 (true for none)
  bool first = false;  // the first reading ends in 3
  bool last = false;   // the last reading ends in 3
  bool extended = false;
};

// Runs the seven passes in order over `words`, which are the consecutive pieces of one text.
// `tones` is working room, which a caller merging list after list can keep.
void merge_words(std::vector<TaggedWord>& words, std::vector<ThirdTones>& tones);
void merge_words(std::vector<TaggedWord>& words);

}  // namespace scrivly::murmelo
