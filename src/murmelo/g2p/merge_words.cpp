#include "murmelo/g2p/merge_words.h"

#include "murmelo/g2p/readings.h"
#include "murmelo/g2p/tone_sandhi.h"
#include "platform/segmenter/han.h"

namespace scrivly::murmelo {
namespace {

using Words = std::vector<TaggedWord>;

bool ordinary(const std::string& tag) { return tag != "x" && tag != "eng"; }

void join_bu(Words& w) {
  for (std::size_t i = 1; i < w.size();) {
    if (w[i - 1].word == "不" && ordinary(w[i].tag)) {
      w[i].word = "不" + w[i].word;
      w.erase(w.begin() + static_cast<std::ptrdiff_t>(i - 1));
    } else {
      ++i;
    }
  }
}

void join_verb_yi_verb(Words& w) {
  for (std::size_t i = 1; i < w.size();) {
    if (w[i].word == "一" && i + 1 < w.size() && w[i - 1].word == w[i + 1].word && w[i - 1].tag == "v" &&
        ordinary(w[i + 1].tag)) {
      w[i - 1].word += "一" + w[i + 1].word;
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
      w.erase(w.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

bool ends_third(std::string_view r) { return !r.empty() && r.back() == '3'; }

bool two_equal_characters(const std::string& word) {
  const auto chars = segmenter::characters(word);
  return chars.size() == 2 && chars[0] == chars[1];
}

// Passes 5 and 6: the tone test decides on the two words' readings (char readings, or "0" for a
// word with a tag that is not ordinary).
template <class ToneTest>
void join_third_tones(Words& w, ToneTest tones_join) {
  std::vector<std::vector<std::string_view>> readings;
  readings.reserve(w.size());
  for (const TaggedWord& t : w)
    readings.push_back(ordinary(t.tag) ? char_readings(t.word) : std::vector<std::string_view>{"0"});
  std::vector<bool> extended(w.size(), false);
  for (std::size_t i = 1; i < w.size();) {
    if (ordinary(w[i].tag) && tones_join(readings[i - 1], readings[i]) && !extended[i - 1] &&
        !two_equal_characters(w[i - 1].word) &&
        segmenter::character_count(w[i - 1].word) + segmenter::character_count(w[i].word) <= 3) {
      w[i - 1].word += w[i].word;
      extended[i - 1] = true;
      w.erase(w.begin() + static_cast<std::ptrdiff_t>(i));
      readings.erase(readings.begin() + static_cast<std::ptrdiff_t>(i));
      extended.erase(extended.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

}  // namespace

void merge_words(Words& w) {
  join_bu(w);
  join_verb_yi_verb(w);
  join_into_previous(w, [](const TaggedWord& prev, const TaggedWord& cur) { return prev.word == "一" && ordinary(cur.tag); });
  join_into_previous(w, [](const TaggedWord& prev, const TaggedWord& cur) { return cur.word == prev.word && ordinary(cur.tag); });
  join_third_tones(w, [](const auto& prev, const auto& cur) { return all_third_tone(prev) && all_third_tone(cur); });
  join_third_tones(w, [](const auto& prev, const auto& cur) {
    return !prev.empty() && ends_third(prev.back()) && !cur.empty() && ends_third(cur.front());
  });
  join_into_previous(w, [](const TaggedWord& prev, const TaggedWord& cur) { return cur.word == "儿" && ordinary(prev.tag); });
}

}  // namespace scrivly::murmelo
