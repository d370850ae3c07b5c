#pragma once
// JSONPath queries over nlohmann::json values and JSON documents.
//
// Syntax: a query starts with "$" (the root), followed by segments:
//   .name  ['name']  ["name"]      member by name (quoted names take \" \' \\ \/ \b \f \n \r \t \uXXXX)
//   [n]  [-n]                      array element, negative counts from the end
//   .*  [*]                        every member value / element
//   [start:end:step]               array slice (each part optional; step 0 selects nothing)
//   [a,b,...]                      union of any of the selectors above, in the order written
//   [?(expr)]  [?expr]             filter over elements / member values, expr one of
//                                  operand, or operand op operand with op in == != < <= > >=;
//                                  operands: @ or $ followed by .name ['name'] [n] segments,
//                                  numbers, 'strings', "strings", true, false, null
//   ..name  ..*  ..[...]           the same selectors applied to the node and all its descendants
// A filter operand alone tests that the path exists. Comparisons: numbers by value, strings by
// code point, == and != structurally on any values; a missing operand equals only another
// missing one; < <= > >= are false unless both sides are numbers or both strings.
//
// Results are in selection order: segment by segment, each input node in turn, selectors of a
// union in the order written, descendants in document order (a node before its children; object
// members in key order, as nlohmann::json stores them). Evaluation keeps its own stack, so the
// depth of the input is not limited by the call stack.
//
// Unions and descendant segments multiply a selection, which keeps its repeats: a query whose
// selection grows past kMaxSelectedValues values at any segment selects nothing.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/result.h"
#include "platform/json/document.h"
#include "platform/jsonpath/jsonpath_error.h"

namespace scrivly::jsonpath {

inline constexpr std::size_t kMaxSelectedValues = std::size_t{1} << 20;

struct Query;  // the parsed form, internal

class JsonPath {
 public:
  static Result<JsonPath, JsonPathError> parse(std::string_view text);

  // The selected values in selection order, pointing into `root`; empty when nothing is selected.
  std::vector<const nlohmann::json*> select(const nlohmann::json& root) const;
  // The same selection over node `root` of `document` and its subtree.
  std::vector<json::Document::Index> select(const json::Document& document, json::Document::Index root) const;

  const std::string& text() const { return text_; }

 private:
  JsonPath(std::string text, std::shared_ptr<const Query> query) : text_(std::move(text)), query_(std::move(query)) {}
  std::string text_;
  std::shared_ptr<const Query> query_;
};

}  // namespace scrivly::jsonpath
