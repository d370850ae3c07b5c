#include "ruvesta/analyzer/json/json_path_analyzer.h"

#include "platform/json/json.h"
#include "platform/jsonpath/jsonpath.h"
#include "ruvesta/analyzer/json/json_value_to_string.h"
#include "ruvesta/error/platform/platform_errors.h"

namespace scrivly::ruvesta {

namespace {

Result<std::vector<const nlohmann::json*>, BookSourceError> select(const nlohmann::json& content,
                                                                   std::string_view rule) {
  SCRIVLY_TRY_ASSIGN(const jsonpath::JsonPath path, JsonPathAnalyzer::compile_rule(rule));
  return path.select(content);
}

}  // namespace

std::string compact_json(const nlohmann::json& value) {
  json::Writer writer(json::Layout::Compact);
  (void)json::write(writer, value);  // an nlohmann value always writes
  return writer.take();
}

EngineResult<JsonPathAnalyzer> JsonPathAnalyzer::parse(std::string_view content) {
  auto value = json::parse_value(content);
  if (!value) return err(from_json_error(value.error()));
  return JsonPathAnalyzer(std::move(value).value());
}

EngineResult<nlohmann::json> JsonPathAnalyzer::query(std::string_view rule) const {
  SCRIVLY_TRY_ASSIGN(const auto selected, select(*content_, rule));
  if (selected.empty()) return nlohmann::json();
  nlohmann::json array = nlohmann::json::array();
  for (const nlohmann::json* value : selected) array.push_back(*value);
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
  const std::vector<const nlohmann::json*> selected = path.select(*content_);
  if (selected.empty()) return json_value_to_string(nlohmann::json());
  return json_value_to_string(*selected.front());
}

EngineResult<std::vector<const nlohmann::json*>> JsonPathAnalyzer::select_elements(std::string_view rule) const {
  SCRIVLY_TRY_ASSIGN(const jsonpath::JsonPath path, compile_rule(rule));
  return select_elements(path);
}

std::vector<const nlohmann::json*> JsonPathAnalyzer::select_elements(const jsonpath::JsonPath& path) const {
  std::vector<const nlohmann::json*> selected = path.select(*content_);
  if (selected.empty()) {
    static const nlohmann::json kNull;
    return std::vector<const nlohmann::json*>{&kNull};
  }
  if (selected.size() != 1 || !selected.front()->is_array()) return selected;
  std::vector<const nlohmann::json*> opened;
  opened.reserve(selected.front()->size());
  for (const nlohmann::json& element : *selected.front()) opened.push_back(&element);
  return opened;
}

EngineResult<std::vector<std::string>> JsonPathAnalyzer::get_elements(std::string_view rule) const {
  SCRIVLY_TRY_ASSIGN(const std::vector<const nlohmann::json*> selected, select_elements(rule));
  std::vector<std::string> texts;
  texts.reserve(selected.size());
  for (const nlohmann::json* value : selected) texts.push_back(compact_json(*value));
  return texts;
}

}  // namespace scrivly::ruvesta
