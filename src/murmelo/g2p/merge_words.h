#pragma once
// Joins words of the segmenter's cut before tone sandhi: 不 and 一 with what follows, verb–一–verb,
// repeated words, runs of third tones, and a trailing 儿.

#include <string>
#include <vector>

namespace scrivly::murmelo {

struct TaggedWord {
  std::string word;
  std::string tag;
  friend bool operator==(const TaggedWord&, const TaggedWord&) = default;
};

// Runs the seven passes in order over `words`.
void merge_words(std::vector<TaggedWord>& words);

}  // namespace scrivly::murmelo
