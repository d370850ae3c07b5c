/*
 * Translates each default-syntax rule to selector text with default_rule_to_css and hands that
 * text to HtmlAnalyzer, which does the parsing, matching and value reading. A rule that cannot be
 * translated returns its error before the content is looked at.
 */
#include "ruvesta/analyzer/default/default_analyzer.h"

#include "ruvesta/analyzer/default/default_rule_to_css.h"

namespace scrivly::ruvesta {

EngineResult<std::string> DefaultAnalyzer::get_string(std::string_view rule) const {
  SCRIVLY_TRY_ASSIGN(const std::string selector, default_rule_to_css(rule));
  return html_.get_string(selector);
}

EngineResult<std::vector<std::string>> DefaultAnalyzer::get_elements(std::string_view rule) const {
  SCRIVLY_TRY_ASSIGN(const std::string selector, default_rule_to_css(rule));
  return html_.get_elements(selector);
}

EngineResult<MatchedElements> DefaultAnalyzer::select_elements(std::string_view rule) const {
  SCRIVLY_TRY_ASSIGN(const std::string selector, default_rule_to_css(rule));
  return html_.select_elements(selector);
}

// Needs no content, so one compiled rule can serve many analyzers. Running it through html() gives
// what get_string gives for the same rule text.
EngineResult<HtmlValueRule> DefaultAnalyzer::compile_value_rule(std::string_view rule) {
  SCRIVLY_TRY_ASSIGN(const std::string selector, default_rule_to_css(rule));
  return HtmlAnalyzer::compile_value_rule(selector);
}

EngineResult<css::Selector> DefaultAnalyzer::compile_element_rule(std::string_view rule) {
  SCRIVLY_TRY_ASSIGN(const std::string selector, default_rule_to_css(rule));
  return HtmlAnalyzer::compile_element_rule(selector);
}

}  // namespace scrivly::ruvesta
