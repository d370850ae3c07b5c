#include "ruvesta/analyzer/default/default_analyzer.h"

#include "ruvesta/analyzer/default/default_rule_to_css.h"
#include "ruvesta/analyzer/html/html_analyzer.h"

namespace scrivly::ruvesta {

EngineResult<std::string> DefaultAnalyzer::get_string(std::string_view rule) const {
  SCRIVLY_TRY_ASSIGN(const std::string selector, default_rule_to_css(rule));
  return HtmlAnalyzer(content_).get_string(selector);
}

EngineResult<std::vector<std::string>> DefaultAnalyzer::get_elements(std::string_view rule) const {
  SCRIVLY_TRY_ASSIGN(const std::string selector, default_rule_to_css(rule));
  return HtmlAnalyzer(content_).get_elements(selector);
}

}  // namespace scrivly::ruvesta
