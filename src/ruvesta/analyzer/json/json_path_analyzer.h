#pragma once
// JsonPathAnalyzer: answers JSONPath rule steps over one JSON value, a node of a document.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/document.h"
#include "platform/jsonpath/jsonpath.h"
#include "ruvesta/error/book_source_error.h"

namespace scrivly::ruvesta {

class JsonPathAnalyzer {
 public:
  // Over a value held elsewhere: one selected by an earlier list step, for instance.
  explicit JsonPathAnalyzer(json::DocumentNode content) : content_(std::move(content)) {}

  // The content read by the JSON reader as one JSON value (white space around it allowed, at
  // most 128 nested arrays and objects); Json with the reader's message and position when not.
  static EngineResult<JsonPathAnalyzer> parse(std::string_view content);

  // A JSON array of copies of the selected values in selection order, or null when nothing is
  // selected; JsonPath when the rule does not parse.
  EngineResult<nlohmann::json> query(std::string_view rule) const;

  // The first selected value as text; nothing selected, or a first value that is null, an array
  // or an object, fails with OtherError "Invalid value type".
  EngineResult<std::string> get_string(std::string_view rule) const;

  // One compact JSON text per selected value; a single selected array is opened up into its
  // elements; nothing selected gives the one text "null".
  EngineResult<std::vector<std::string>> get_elements(std::string_view rule) const;
  // The values get_elements writes.
  EngineResult<std::vector<json::DocumentNode>> select_elements(std::string_view rule) const;

  // A rule read once as JSONPath, for the operations below that take it.
  static EngineResult<jsonpath::JsonPath> compile_rule(std::string_view rule);
  EngineResult<std::string> get_string(const jsonpath::JsonPath& path) const;
  std::vector<json::DocumentNode> select_elements(const jsonpath::JsonPath& path) const;

  // The content as a parsed value.
  nlohmann::json content() const { return content_.document->to_value(content_.index); }

 private:
  std::vector<json::Document::Index> select(const jsonpath::JsonPath& path) const;

  json::DocumentNode content_;
};

// Compact JSON text of a value as the JSON writer writes it (no white space, strings with JSON
// escapes, floats in their shortest form: 1e20, not 1e+20).
std::string compact_json(const nlohmann::json& value);
// The same text of a document's node, written as its parsed value.
std::string compact_json(const json::DocumentNode& node);

}  // namespace scrivly::ruvesta
