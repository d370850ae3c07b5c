#pragma once
// The error of converting a pinyin syllable into IPA.
// Display: "Final not found: yo". Debug: FinalNotFound("yo").

#include <string>

namespace scrivly::murmelo {

class PinyinError {
 public:
  static PinyinError final_not_found(std::string final_text) { return PinyinError(std::move(final_text)); }

  // The final that has no entry in the conversion tables.
  const std::string& final_text() const { return final_; }

  std::string display() const;
  std::string debug() const;

  friend bool operator==(const PinyinError&, const PinyinError&) = default;

 private:
  explicit PinyinError(std::string final_text) : final_(std::move(final_text)) {}
  std::string final_;
};

}  // namespace scrivly::murmelo
