#pragma once
// The hidden Markov model that cuts runs of characters without a dictionary word: every
// character is the Begin, Middle or End of a word or a Single-character word, and the most
// likely state sequence (Viterbi) gives the words.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scrivly::segmenter {

class HmmModel {
 public:
  enum State { B = 0, E = 1, M = 2, S = 3 };
  using Row = std::array<double, 4>;

  // Code points of the unified ideographs, whose emission rows are also found by a flat index.
  static constexpr char32_t kFlatFirst = 0x4E00;
  static constexpr char32_t kFlatEnd = 0xA000;

  // The model as numbers: log probabilities of the first state and of each transition, and the
  // emission log probabilities of each character that has them, as little-endian bytes: the
  // characters' code points (4 bytes each, ascending) and beside them their rows (4 doubles);
  // then for each code point from kFlatFirst to kFlatEnd its row's number plus one (0: none),
  // 2 bytes each.
  struct Tables {
    Row start{};
    std::array<Row, 4> trans{};
    std::string_view emit_chars;
    std::string_view emit_rows;
    std::string_view emit_flat;
  };

  // The flat index of `emit_chars` (as Tables::emit_flat holds it).
  static std::string flat_index(std::string_view emit_chars);

  HmmModel() = default;
  // A model over `tables`, whose bytes outlive it.
  explicit HmmModel(const Tables& tables) : tables_(tables) {}

  // Lines "start STATE logp", "trans FROM TO logp" and "emit STATE CODEPOINT logp" (code point in
  // hexadecimal); STATE is one of B E M S.
  static HmmModel from_text(std::string_view lines);

  // The words of `text`: runs of Chinese characters by the model, runs of ASCII letters and
  // digits (with one decimal part and a percent sign) whole, runs of other characters whole.
  std::vector<std::string_view> cut(std::string_view text) const;
  // The same words, appended to `out`.
  void cut_into(std::string_view text, std::vector<std::string_view>& out) const;

  const Tables& tables() const { return tables_; }

 private:
  void viterbi(std::string_view run, std::vector<std::string_view>& out) const;
  // The emission row of `c`, or false when it has none.
  bool emission(char32_t c, Row& row) const;

  Tables tables_;
  std::shared_ptr<const std::string> owned_;  // the emission bytes of a model read from text
};

}  // namespace scrivly::segmenter
