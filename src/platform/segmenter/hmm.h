#pragma once
// The hidden Markov model that cuts runs of characters without a dictionary word: every
// character is the Begin, Middle or End of a word or a Single-character word, and the most
// likely state sequence (Viterbi) gives the words.

#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace scrivly::segmenter {

class HmmModel {
 public:
  enum State { B = 0, E = 1, M = 2, S = 3 };

  // Lines "start STATE logp", "trans FROM TO logp" and "emit STATE CODEPOINT logp" (code point in
  // hexadecimal); STATE is one of B E M S.
  static HmmModel from_text(std::string_view lines);

  // The words of `text`: runs of Chinese characters by the model, runs of ASCII letters and
  // digits (with one decimal part and a percent sign) whole, runs of other characters whole.
  std::vector<std::string_view> cut(std::string_view text) const;

 private:
  void viterbi(std::string_view run, std::vector<std::string_view>& out) const;

  std::array<double, 4> start_{};
  std::array<std::array<double, 4>, 4> trans_{};
  std::unordered_map<char32_t, std::array<double, 4>> emit_;
};

}  // namespace scrivly::segmenter
