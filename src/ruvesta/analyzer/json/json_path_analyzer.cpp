/*
 * Runs JSONPath rules against one node of a shared, parsed document. A textual rule is first
 * compiled, so a bad rule fails before anything is selected; callers holding a compiled path skip
 * that step. Selection yields indices into the document, and each operation then turns these into
 * copied values, a text or nodes. The operations differ in what an empty selection means: a null
 * value, an error, or a single null element.
 */
#include "ruvesta/analyzer/json/json_path_analyzer.h"

#include "platform/json/json.h"
#include "platform/jsonpath/jsonpath.h"
#include "ruvesta/analyzer/json/json_value_to_string.h"
#include "ruvesta/error/platform/platform_errors.h"

namespace scrivly::ruvesta {

namespace {

// The one null that selecting nothing gives as an element.
const std::shared_ptr<const json::Document>& null_document() {
  // Built on the first call and then shared, so empty selections do not allocate a new document
  // each time.
  static const auto document = std::make_shared<const json::Document>(json::Document::from_value(nullptr));
  return document;
}

}  // namespace

std::string compact_json(const nlohmann::json& value) {
  json::Writer writer(json::Layout::Compact);
  (void)json::write(writer, value);  // an nlohmann value always writes
  return writer.take();
}

std::string compact_json(const json::DocumentNode& node) { return compact_json(node.document->to_value(node.index)); }

EngineResult<JsonPathAnalyzer> JsonPathAnalyzer::parse(std::string_view content) {
  auto document = json::Document::parse(content);
  if (!document) return err(from_json_error(document.error()));
  // Index 0 is the root, so paths start from the whole parsed content.
  return JsonPathAnalyzer(json::DocumentNode{std::make_shared<const json::Document>(std::move(document).value()), 0});
}

std::vector<json::Document::Index> JsonPathAnalyzer::select(const jsonpath::JsonPath& path) const {
  return path.select(*content_.document, content_.index);
}

EngineResult<nlohmann::json> JsonPathAnalyzer::query(std::string_view rule) const {
  SCRIVLY_TRY_ASSIGN(const jsonpath::JsonPath path, compile_rule(rule));
  const std::vector<json::Document::Index> selected = select(path);
  // Returns null rather than an empty array, so callers can tell that nothing was selected.
  if (selected.empty()) return nlohmann::json();
  nlohmann::json array = nlohmann::json::array();
  for (const json::Document::Index value : selected) array.push_back(content_.document->to_value(value));
  return array;
}

EngineResult<jsonpath::JsonPath> JsonPathAnalyzer::compile_rule(std::string_view rule) {
  auto path = jsonpath::JsonPath::parse(rule);
  if (!path) return err(from_json_path_error(path.error()));
  return std::move(path).value();
}

EngineResult<std::string> JsonPathAnalyzer::get_string(std::string_view rule) const {
  SCRIVLY_TRY_ASSIGN(const jsonpath::JsonPath path, compile_rule(rule));
  return get_string(path);
}

EngineResult<std::string> JsonPathAnalyzer::get_string(const jsonpath::JsonPath& path) const {
  const std::vector<json::Document::Index> selected = select(path);
  // Passing null on reuses the conversion's own "Invalid value type" error, so an empty selection
  // and a selected null fail alike.
  if (selected.empty()) return json_value_to_string(nlohmann::json());
  return json_value_to_string(*content_.document, selected.front());
}

EngineResult<std::vector<json::DocumentNode>> JsonPathAnalyzer::select_elements(std::string_view rule) const {
  SCRIVLY_TRY_ASSIGN(const jsonpath::JsonPath path, compile_rule(rule));
  return select_elements(path);
}

std::vector<json::DocumentNode> JsonPathAnalyzer::select_elements(const jsonpath::JsonPath& path) const {
  const json::Document& document = *content_.document;
  std::vector<json::Document::Index> selected = select(path);
  if (selected.empty()) return std::vector<json::DocumentNode>{json::DocumentNode{null_document(), 0}};
  // Only a lone array is opened: selecting just [1,2] gives the nodes 1 and 2, while selecting [1]
  // and [2] keeps two array nodes. A lone empty array gives no nodes at all, unlike an empty
  // selection, which gives one null.
  if (selected.size() == 1 && document.kind(selected.front()) == json::Document::Kind::Array) {
    selected = document.elements(selected.front());
  }
  std::vector<json::DocumentNode> nodes;
  nodes.reserve(selected.size());
  // Each node shares ownership of the document, so it stays usable after this analyzer is gone.
  for (const json::Document::Index value : selected) nodes.push_back(json::DocumentNode{content_.document, value});
  return nodes;
}

EngineResult<std::vector<std::string>> JsonPathAnalyzer::get_elements(std::string_view rule) const {
  SCRIVLY_TRY_ASSIGN(const std::vector<json::DocumentNode> selected, select_elements(rule));
  std::vector<std::string> texts;
  texts.reserve(selected.size());
  for (const json::DocumentNode& value : selected) texts.push_back(compact_json(value));
  return texts;
}

}  // namespace scrivly::ruvesta
