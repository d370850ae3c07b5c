#pragma once
// BookSourceError: the one error type of the book-source engine.

#include <cstdint>
#include <string>
#include <variant>

#include "platform/base/io_error.h"
#include "platform/base/result.h"
#include "platform/json/error.h"
#include "ruvesta/error/faults.h"

namespace scrivly::ruvesta {

// The variants in declaration order.
enum class BookSourceErrorKind : std::uint8_t { Json, Http, Regex, JsonPath, IO, ParseError, OtherError, Warning };

class BookSourceError {
 public:
  using Payload = std::variant<json::Error, HttpFault, RegexFault, JsonPathFault, IoError, IntParseError,
                               OtherMessage, WarningMessage>;

  explicit BookSourceError(Payload payload) : payload_(std::move(payload)) {}

  static BookSourceError json(json::Error fault) { return BookSourceError(std::move(fault)); }
  static BookSourceError http(std::string text) { return BookSourceError(HttpFault{FacilityFault::from_text(std::move(text))}); }
  static BookSourceError regex(std::string text) { return BookSourceError(RegexFault{FacilityFault::from_text(std::move(text))}); }
  static BookSourceError json_path(std::string text) { return BookSourceError(JsonPathFault{FacilityFault::from_text(std::move(text))}); }
  static BookSourceError io(IoError fault) { return BookSourceError(std::move(fault)); }
  static BookSourceError parse(IntErrorKind kind) { return BookSourceError(IntParseError{kind}); }
  static BookSourceError other(std::string message) { return BookSourceError(OtherMessage{std::move(message)}); }
  static BookSourceError warning(std::string message) { return BookSourceError(WarningMessage{std::move(message)}); }

  BookSourceErrorKind kind() const { return static_cast<BookSourceErrorKind>(payload_.index()); }
  const Payload& payload() const { return payload_; }

  // The carried value's own text, without variant name or prefix.
  std::string display() const;
  // Name(payload debug), e.g. OtherError(temp is none).
  std::string debug() const;

 private:
  Payload payload_;
};

// The variant's name: "Json", "Http", ..., "Warning".
const char* book_source_error_kind_name(BookSourceErrorKind kind);

// The result of every fallible engine operation.
template <class T>
using EngineResult = Result<T, BookSourceError>;

}  // namespace scrivly::ruvesta
