#pragma once
// The input of a record read: JSON text being parsed (TextReader, with positions in its errors)
// or a value already in memory (TreeReader, without positions). Record reading code drives it
// value by value; the same code serves both.
//
// Every read_* call reads the next value: the value of the key just returned by next_key, the
// element announced by next_element, or the top-level value.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/content.h"
#include "platform/json/error.h"

namespace scrivly::json {

// A JSON number as read: integers that fit stay integers, everything else is a double.
struct Number {
  enum class Kind { Unsigned, Signed, Float };
  Kind kind = Kind::Unsigned;
  std::uint64_t unsigned_value = 0;
  std::int64_t signed_value = 0;  // always negative
  double float_value = 0;
};

enum class Form { Object, Array };

class Reader {
 public:
  virtual ~Reader() = default;

  // Scalars; `expected` names what the caller wanted ("a string", "u64") for "invalid type".
  virtual Result<std::string> read_string(std::string_view expected) = 0;
  virtual Result<bool> read_bool(std::string_view expected) = 0;
  virtual Result<Number> read_number(std::string_view expected) = 0;
  virtual Status read_null(std::string_view expected) = 0;
  // Consumes the next value and returns true when it is null; otherwise leaves it.
  virtual Result<bool> take_null() = 0;
  // Passes over the next value, whatever it is.
  virtual Status skip() = 0;
  // Buffers the next value.
  virtual Result<Content> read_content() = 0;
  // A unit variant: a string naming one of `names`, or an object {"name": null}. Returns its index.
  virtual Result<std::size_t> read_unit_variant(std::span<const std::string_view> names) = 0;

  // Opens an object or an array; a value of another kind (or of a kind not allowed) fails with
  // "invalid type: ..., expected <expected>".
  virtual Result<Form> begin(std::string_view expected, bool object_allowed, bool array_allowed) = 0;
  // The next key of the open object, or nullopt at its end. The view lives until the next call.
  virtual Result<std::optional<std::string_view>> next_key() = 0;
  // Whether the open array has another element.
  virtual Result<bool> next_element() = 0;
  // Closes the container opened by begin. `body` is the outcome of reading its contents: an
  // error of it without a position is placed where reading of the container stopped.
  virtual Status end(Form form, Status body) = 0;

  // An error about the value just read (out of range, unknown name), placed right after it.
  virtual Error at_value(Error error) = 0;
};

}  // namespace scrivly::json
