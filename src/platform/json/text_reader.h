#pragma once
// Reads JSON text: the syntax checks, the nesting limit and the error positions of the reader.
// Nesting deeper than kMaxDepth arrays and objects fails with "recursion limit exceeded"; values
// that are skipped or buffered are walked without recursion.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/document.h"
#include "platform/json/reader.h"

namespace scrivly::json {

inline constexpr int kMaxDepth = 128;

class TextReader final : public Reader {
 public:
  explicit TextReader(std::string_view text) : text_(text) {}

  // After the top-level value: only white space may follow ("trailing characters").
  Status finish();

  Result<std::string> read_string(std::string_view expected) override;
  Result<bool> read_bool(std::string_view expected) override;
  Result<Number> read_number(std::string_view expected) override;
  Status read_null(std::string_view expected) override;
  Result<bool> take_null() override;
  Status skip() override;
  Result<Content> read_content() override;
  // The next value straight as a parsed value (of a repeated key the last value stays), with
  // the checks and errors of read_content.
  Result<nlohmann::json> read_value();
  // The next value as a document, with the same checks and errors.
  Result<Document> read_document();
  Result<std::size_t> read_unit_variant(std::span<const std::string_view> names) override;

  Result<Form> begin(std::string_view expected, bool object_allowed, bool array_allowed) override;
  Result<std::optional<std::string_view>> next_key() override;
  Result<bool> next_element() override;
  Status end(Form form, Status body) override;

  Error at_value(Error error) override;

 private:
  bool at_end() const { return pos_ >= text_.size(); }
  char peek_char() const { return text_[pos_]; }
  // Skips white space; returns the next byte, or -1 at the end of the text.
  int skip_white_space();
  // Before the next member or element of the container that `close` ends: steps over the
  // separator and gives the byte the entry starts with, or nothing when the container ends there.
  Result<std::optional<int>> next_entry(char close, std::string_view eof, std::string_view no_separator);

  Position position_at(std::size_t index) const;
  // An error at the last byte read, or at the next byte (the one that was looked at).
  Error error_here(std::string_view message) const;
  Error error_at_next(std::string_view message) const;

  Status consume_pending_colon();
  Status parse_ident(std::string_view rest);
  // The string whose opening quote was just consumed, decoded into out.
  Status parse_string(std::string& out);
  // The same, appended to out.
  Status parse_string_append(std::string& out);
  Status parse_escape(std::string& out);
  Result<unsigned> parse_hex4();
  Status ignore_string();
  // Moves past whole eight-byte words of a string that hold no quote, backslash or control byte.
  void skip_plain_string_words();
  // A number whose first byte is next (a '-' or a digit).
  Result<Number> parse_number();
  Status ignore_number();
  // "invalid type" for the next value, consuming scalars to describe them.
  Error invalid_type_of_next(std::string_view expected);
  Result<Content> read_scalar_content(int next);
  // The next value, containers walked without recursion, built by Builder (text_reader.cpp).
  template <class Builder>
  Result<typename Builder::Value> read_tree();

  std::string_view text_;
  std::size_t pos_ = 0;
  int remaining_depth_ = kMaxDepth + 1;
  bool colon_pending_ = false;
  std::vector<bool> first_in_container_;
  std::string key_;
};

}  // namespace scrivly::json
