#include "ruvesta/analyzer/analyzer.h"

namespace scrivly::ruvesta {

EngineResult<std::string> Analyzer::get_string(std::string_view rule) const {
  return std::visit([&](const auto& a) { return a.get_string(rule); }, impl_);
}

EngineResult<std::vector<std::string>> Analyzer::get_string_list(std::string_view rule) const {
  if (const auto* html = std::get_if<HtmlAnalyzer>(&impl_)) return html->get_string_list(rule);
  return err(BookSourceError::other("not implemented"));
}

EngineResult<std::vector<std::string>> Analyzer::get_elements(std::string_view rule) const {
  return std::visit([&](const auto& a) { return a.get_elements(rule); }, impl_);
}

EngineResult<Analyzer> parse_content(AnalyzerKind kind, std::string_view content) {
  switch (kind) {
    case AnalyzerKind::JsonPath: {
      SCRIVLY_TRY_ASSIGN(JsonPathAnalyzer json, JsonPathAnalyzer::parse(content));
      return Analyzer(std::move(json));
    }
    case AnalyzerKind::Html:
      return Analyzer(HtmlAnalyzer(content));
    case AnalyzerKind::Default:
      break;
  }
  return Analyzer(DefaultAnalyzer(content));
}

}  // namespace scrivly::ruvesta
