#pragma once
// Lays out two dictionaries over their common keys as the built-in word table: records placed
// by a perfect hash, the key bytes (a prefix shares the bytes of the word it begins), the flat
// table of single characters, the tags, and the steps from each key to the keys one character
// longer.

#include <optional>
#include <string>
#include <vector>

#include "platform/segmenter/dictionary.h"
#include "platform/segmenter/word_table.h"

namespace scrivly::tools {

struct BuiltWordTable {
  std::string records;
  std::string seeds;
  std::string keys;
  std::string singles;
  std::vector<std::string> tags;
  std::uint64_t salt = 0;
  std::array<std::int64_t, segmenter::kWordLayers> totals{};
  std::array<std::uint64_t, segmenter::kWordLayers> word_counts{};
  std::string steps;
  std::string step_seeds;
  std::uint64_t step_salt = 0;
  std::string large_logs;

  // The bytes as a table (valid while this object lives and stays unchanged).
  segmenter::WordTableBytes view(std::vector<std::string_view>& tag_views) const;
};

// The table of `layers` (dictionary l becomes layer l), or nothing with `error` set when a key
// is too long, there are too many tags, or no hash separates the keys.
std::optional<BuiltWordTable> build_word_table(const std::array<const segmenter::WordDictionary*, segmenter::kWordLayers>& layers,
                                               std::string& error);

}  // namespace scrivly::tools
