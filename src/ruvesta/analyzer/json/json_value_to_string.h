#pragma once
// One JSON value as text: strings unquoted, booleans and numbers in their text form; null, arrays
// and objects are refused with OtherError "Invalid value type".

#include <string>

#include <nlohmann/json.hpp>

#include "platform/json/document.h"
#include "ruvesta/error/book_source_error.h"

namespace scrivly::ruvesta {

EngineResult<std::string> json_value_to_string(const nlohmann::json& value);
// The same of a document's node.
EngineResult<std::string> json_value_to_string(const json::Document& document, json::Document::Index node);

// A floating-point number in its shortest round-trip form: integral values keep ".0", magnitudes
// of 1e16 and above or below 1e-5 use an exponent ("1e21", "1.5e-7").
std::string shortest_float_text(double value);

}  // namespace scrivly::ruvesta
