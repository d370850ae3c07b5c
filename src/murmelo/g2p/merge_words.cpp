#include "murmelo/g2p/merge_words.h"

#include "murmelo/g2p/readings.h"
#include "platform/segmenter/han.h"

namespace scrivly::murmelo {
namespace {

using Words = std::vector<TaggedWord>;

bool ordinary(std::string_view tag) { return tag != "x" && tag != "eng"; }

// Compared as views: the sizes first, then the bytes.
bool is(std::string_view word, std::string_view text) { return word == text; }

void join_bu(Words& w) {
  for (std::size_t i = 1; i < w.size();) {
    if (is(w[i - 1].word, "不") && ordinary(w[i].tag)) {
      w[i].word = "不" + w[i].word;
      w[i].slot = kSlotUnknown;
      w.erase(w.begin() + static_cast<std::ptrdiff_t>(i - 1));
    } else {
      ++i;
    }
  }
}

void join_verb_yi_verb(Words& w) {
  for (std::size_t i = 1; i < w.size();) {
    if (is(w[i].word, "一") && i + 1 < w.size() && w[i - 1].word == w[i + 1].word && is(w[i - 1].tag, "v") &&
        ordinary(w[i + 1].tag)) {
      w[i - 1].word += "一" + w[i + 1].word;
      w[i - 1].slot = kSlotUnknown;
      w[i - 1].tag = "v";
      w.erase(w.begin() + static_cast<std::ptrdiff_t>(i), w.begin() + static_cast<std::ptrdiff_t>(i + 2));
    } else {
      ++i;
    }
  }
}

// Appends the current word to the previous one while `joins(previous, current)` holds.
template <class Joins>
void join_into_previous(Words& w, Joins joins) {
  for (std::size_t i = 1; i < w.size();) {
    if (joins(w[i - 1], w[i])) {
      w[i - 1].word += w[i].word;
      w[i - 1].slot = kSlotUnknown;
      w.erase(w.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

bool ends_third(std::string_view r) { return !r.empty() && r.back() == '3'; }

bool two_equal_characters(std::string_view word) {
  if (word.empty()) return false;
  std::size_t length = 0;
  segmenter::decode_at(word, 0, length);
  return word.size() == 2 * length && word.substr(0, length) == word.substr(length);
}

// What passes 5 and 6 need of a word's readings (its char readings, or the single reading "0"
// when its tag is not ordinary).
struct ThirdTones {
  bool all = true;     // every reading ends in 3 (true for none)
  bool first = false;  // the first reading ends in 3
  bool last = false;   // the last reading ends in 3
};

ThirdTones third_tones(const TaggedWord& w) {
  if (!ordinary(w.tag)) return {false, false, false};
  ThirdTones t;
  bool any = false;
  for (std::size_t pos = 0; pos < w.word.size();) {
    std::size_t length = 0;
    const std::string_view reading = char_reading(segmenter::decode_at(w.word, pos, length));
    pos += length;
    if (reading.empty()) continue;
    const bool third = ends_third(reading);
    if (!any) t.first = third;
    t.last = third;
    t.all = t.all && third;
    any = true;
  }
  return t;
}

// Passes 5 and 6: `tones_join` decides on the two words' third tones, `tones` (one per word)
// are kept in step with the list; a word extended here gets its tones afresh at the end.
// `extended` is working room, reused by both passes.
template <class ToneTest>
void join_third_tones(Words& w, std::vector<ThirdTones>& tones, std::vector<bool>& extended, ToneTest tones_join) {
  extended.assign(w.size(), false);
  for (std::size_t i = 1; i < w.size();) {
    if (ordinary(w[i].tag) && tones_join(tones[i - 1], tones[i]) && !extended[i - 1] &&
        !two_equal_characters(w[i - 1].word) &&
        segmenter::character_count(w[i - 1].word) + segmenter::character_count(w[i].word) <= 3) {
      w[i - 1].word += w[i].word;
      w[i - 1].slot = kSlotUnknown;
      extended[i - 1] = true;
      w.erase(w.begin() + static_cast<std::ptrdiff_t>(i));
      tones.erase(tones.begin() + static_cast<std::ptrdiff_t>(i));
      extended.erase(extended.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  for (std::size_t i = 0; i < w.size(); ++i)
    if (extended[i]) tones[i] = third_tones(w[i]);
}

}  // namespace

void merge_words(Words& w) {
  join_bu(w);
  join_verb_yi_verb(w);
  join_into_previous(w, [](const TaggedWord& prev, const TaggedWord& cur) { return is(prev.word, "一") && ordinary(cur.tag); });
  join_into_previous(w, [](const TaggedWord& prev, const TaggedWord& cur) { return cur.word == prev.word && ordinary(cur.tag); });
  // The readings of a word depend on it and its tag alone, so pass 6 reads the same fresh
  // readings from pass 5's tones.
  std::vector<ThirdTones> tones;
  tones.reserve(w.size());
  for (const TaggedWord& t : w) tones.push_back(third_tones(t));
  std::vector<bool> extended;
  join_third_tones(w, tones, extended, [](const ThirdTones& prev, const ThirdTones& cur) { return prev.all && cur.all; });
  join_third_tones(w, tones, extended, [](const ThirdTones& prev, const ThirdTones& cur) { return prev.last && cur.first; });
  join_into_previous(w, [](const TaggedWord& prev, const TaggedWord& cur) { return is(cur.word, "儿") && ordinary(prev.tag); });
}

}  // namespace scrivly::murmelo
