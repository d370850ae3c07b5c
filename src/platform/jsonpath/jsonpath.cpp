/*
 * Ties the parser to the evaluator: parse keeps the parsed query behind a shared const pointer, so
 * copies of a JsonPath share one query, and both select overloads run it.
 */
#include "platform/jsonpath/jsonpath.h"

#include "platform/jsonpath/evaluate.h"
#include "platform/jsonpath/parser.h"

namespace scrivly::jsonpath {

Result<JsonPath, JsonPathError> JsonPath::parse(std::string_view text) {
  SCRIVLY_TRY_ASSIGN(Query query, parse_query(text));
  return JsonPath(std::string(text), std::make_shared<const Query>(std::move(query)));
}

std::vector<const nlohmann::json*> JsonPath::select(const nlohmann::json& root) const {
  return evaluate(*query_, root);
}

std::vector<json::Document::Index> JsonPath::select(const json::Document& document, json::Document::Index root) const {
  return evaluate(*query_, document, root);
}

}  // namespace scrivly::jsonpath
