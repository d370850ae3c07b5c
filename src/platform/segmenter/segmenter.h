#pragma once
// A Chinese word segmenter: a dictionary of words with frequency and part-of-speech tag, the
// maximum-probability route through the graph of dictionary words, and a hidden Markov model
// that cuts runs of characters the dictionary does not join. Cutting is read-only and safe
// from many threads at once; adding words is not.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/segmenter/dictionary.h"
#include "platform/segmenter/hmm.h"

namespace scrivly::segmenter {

// A word of a cut with the slot of its key in the dictionary's built-in table (kNoSlot when the
// table does not hold it).
struct SlottedWord {
  std::string_view word;
  std::uint32_t slot = kNoSlot;
  friend bool operator==(const SlottedWord&, const SlottedWord&) = default;
};

class Segmenter {
 public:
  Segmenter(WordDictionary dictionary, HmmModel model);

  // The words of `text` in order, together covering it (views into `text`). With `hmm`, runs of
  // single characters that the dictionary does not hold as one word are cut by the model.
  std::vector<std::string_view> cut(std::string_view text, bool hmm) const;

  // The words of cut(text, hmm) into `out` (cleared first), each with the slot that
  // dictionary().table().find(word) gives: the route's own where it found the word, so most
  // words cost no second search.
  void cut_with_slots(std::string_view text, bool hmm, std::vector<SlottedWord>& out) const;

  // For each word of cut(text, hmm): its two-character windows that the dictionary holds (words
  // longer than two characters), then its three-character ones (words longer than three), then
  // the word itself.
  std::vector<std::string_view> cut_for_search(std::string_view text, bool hmm) const;

  // The first piece of cut_for_search(text, hmm) with the fewest characters (`text` when it has
  // none), found without building the list.
  std::string_view shortest_search_piece(std::string_view text, bool hmm) const;

  // The dictionary entry of exactly `word`.
  std::optional<WordEntry> lookup(std::string_view word) const { return dictionary_.lookup(word); }

  // The frequency that makes `word` win over its pieces: the product of its pieces' shares of the
  // total (cut without the model; 1 for a piece not in the dictionary) times the total,
  // truncated, plus 1, or the word's own frequency (1 when absent) when that is larger.
  std::int64_t suggest_freq(std::string_view word) const;

  // Adds `word` with `freq` and `tag`, or gives a word already held the new frequency (keeping
  // its tag when `tag` is empty). The total follows.
  void add_word(std::string_view word, std::int64_t freq, std::string_view tag);

  const WordDictionary& dictionary() const { return dictionary_; }

 private:
  WordDictionary dictionary_;
  HmmModel model_;
  double log_total_;  // of the dictionary's total frequency, for the route's scores
};

}  // namespace scrivly::segmenter
