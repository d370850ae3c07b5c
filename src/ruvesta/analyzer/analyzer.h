#pragma once
// Analyzer: the analyzer of one rule step over one content, one of the three kinds.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ruvesta/analyzer/analyzer_kind.h"
#include "ruvesta/analyzer/compiled_rule.h"
#include "ruvesta/analyzer/default/default_analyzer.h"
#include "ruvesta/analyzer/html/html_analyzer.h"
#include "ruvesta/analyzer/json/json_path_analyzer.h"
#include "ruvesta/analyzer/list_item.h"
#include "ruvesta/error/book_source_error.h"

namespace scrivly::ruvesta {

class Analyzer {
 public:
  explicit Analyzer(JsonPathAnalyzer a) : impl_(std::move(a)) {}
  explicit Analyzer(HtmlAnalyzer a) : impl_(std::move(a)) {}
  explicit Analyzer(DefaultAnalyzer a) : impl_(std::move(a)) {}

  AnalyzerKind kind() const { return static_cast<AnalyzerKind>(impl_.index()); }

  EngineResult<std::string> get_string(std::string_view rule) const;
  // Only the CSS analyzer answers this; the others fail with OtherError "not implemented".
  EngineResult<std::vector<std::string>> get_string_list(std::string_view rule) const;
  // Each matched element in the content's own notation (HTML, or compact JSON).
  EngineResult<std::vector<std::string>> get_elements(std::string_view rule) const;
  // The same texts, each with its parsed form.
  EngineResult<std::vector<ListItem>> get_items(std::string_view rule) const;

  // get_string and get_items of a part compiled for this analyzer's kind.
  EngineResult<std::string> get_string(const CompiledPart& part) const;
  EngineResult<std::vector<ListItem>> get_items(const CompiledPart& part) const;

 private:
  std::variant<JsonPathAnalyzer, HtmlAnalyzer, DefaultAnalyzer> impl_;  // in AnalyzerKind order
};

// The analyzer of `kind` over `content`: JSON is read now (Json on failure) unless its value is
// known; HTML is read by each operation, in place when its element is known. Html and Default
// analyzers view the content, which must outlive them.
EngineResult<Analyzer> parse_content(AnalyzerKind kind, const ContentView& content);

}  // namespace scrivly::ruvesta
