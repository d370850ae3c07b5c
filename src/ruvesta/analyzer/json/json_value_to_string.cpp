/*
 * Converts a scalar JSON value to text by switching on its stored type, with one overload for
 * nlohmann values and one for document nodes. Both send floats through the same formatter and
 * refuse the same kinds, so they must be changed together.
 */
#include "ruvesta/analyzer/json/json_value_to_string.h"

#include "platform/json/number_text.h"

namespace scrivly::ruvesta {

std::string shortest_float_text(double value) { return json::format_f64(value); }

EngineResult<std::string> json_value_to_string(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::string:
      return value.get_ref<const std::string&>();
    case nlohmann::json::value_t::boolean:
      return std::string(value.get<bool>() ? "true" : "false");
    case nlohmann::json::value_t::number_integer:
      return std::to_string(value.get<std::int64_t>());
    // Unsigned values have their own case because those above the signed 64-bit maximum, such as
    // 18446744073709551615, would not survive a read as int64_t.
    case nlohmann::json::value_t::number_unsigned:
      return std::to_string(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float:
      return shortest_float_text(value.get<double>());
    default:
      return err(BookSourceError::other("Invalid value type"));
  }
}

EngineResult<std::string> json_value_to_string(const json::Document& document, json::Document::Index node) {
  using Kind = json::Document::Kind;
  switch (document.kind(node)) {
    case Kind::String: return std::string(document.string(node));
    case Kind::Bool: return std::string(document.boolean(node) ? "true" : "false");
    case Kind::Signed: return std::to_string(document.signed_value(node));
    case Kind::Unsigned: return std::to_string(document.unsigned_value(node));
    case Kind::Float: return shortest_float_text(document.float_value(node));
    // Null, arrays and objects end up here, as errors rather than as empty text.
    default: return err(BookSourceError::other("Invalid value type"));
  }
}

}  // namespace scrivly::ruvesta
