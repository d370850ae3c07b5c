#pragma once
// CSS tokens (the CSS Syntax tokenizer, with the attribute match operators ~= |= ^= $= *= as
// tokens of their own). Comments are dropped; runs of white space are one token.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivly::css {

enum class TokenType : std::uint8_t {
  Ident,
  Function,    // value is the name, without "("
  AtKeyword,   // value is the name, without "@"
  Hash,        // value is the name, without "#"
  String,      // value is unescaped, without quotes
  BadString,
  Number,
  Percentage,
  Dimension,   // value is the unit
  Whitespace,
  Delim,       // value is the one character (UTF-8)
  Colon,
  Semicolon,
  Comma,
  OpenSquare,
  CloseSquare,
  OpenParen,
  CloseParen,
  OpenCurly,
  CloseCurly,
  IncludeMatch,
  DashMatch,
  PrefixMatch,
  SuffixMatch,
  SubstringMatch,
  Cdo,
  Cdc,
  End,  // past the last token
};

struct Token {
  TokenType type = TokenType::End;
  std::string value;
  std::string_view source;  // the token's text in the input
  bool hash_is_id = false;  // a Hash whose name would start an identifier
  bool has_sign = false;    // a Number, Percentage or Dimension written with + or -
  std::optional<std::int64_t> integer;  // the value of an integer Number or Dimension (saturated)

  bool is_delim(char c) const { return type == TokenType::Delim && value.size() == 1 && value[0] == c; }
};

std::vector<Token> tokenize(std::string_view text);

// How a token is named in error messages: its text, white space as one space.
std::string render_token(const Token& token);

}  // namespace scrivly::css
