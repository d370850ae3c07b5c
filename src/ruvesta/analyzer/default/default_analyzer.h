#pragma once
// DefaultAnalyzer: answers default-syntax rule steps by turning each rule into a CSS selector
// text and asking HtmlAnalyzer.

#include <string>
#include <string_view>
#include <vector>

#include "platform/html/document.h"
#include "ruvesta/analyzer/html/html_analyzer.h"
#include "ruvesta/error/book_source_error.h"

namespace scrivly::ruvesta {

class DefaultAnalyzer {
 public:
  // Views `content` (and reads `element` in place) as HtmlAnalyzer does.
  explicit DefaultAnalyzer(std::string_view content, html::Node element = {}) : html_(content, element) {}

  EngineResult<std::string> get_string(std::string_view rule) const;
  EngineResult<std::vector<std::string>> get_elements(std::string_view rule) const;
  EngineResult<MatchedElements> select_elements(std::string_view rule) const;

  // A rule turned into its selector text and compiled, for the compiled operations of html().
  static EngineResult<HtmlValueRule> compile_value_rule(std::string_view rule);
  static EngineResult<css::Selector> compile_element_rule(std::string_view rule);
  const HtmlAnalyzer& html() const { return html_; }

 private:
  HtmlAnalyzer html_;
};

}  // namespace scrivly::ruvesta
