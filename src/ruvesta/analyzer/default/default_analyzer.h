#pragma once
// DefaultAnalyzer: answers default-syntax rule steps by turning each rule into a CSS selector
// text and asking HtmlAnalyzer.

#include <string>
#include <string_view>
#include <vector>

#include "ruvesta/error/book_source_error.h"

namespace scrivly::ruvesta {

class DefaultAnalyzer {
 public:
  // Views `content`, which must outlive the analyzer.
  explicit DefaultAnalyzer(std::string_view content) : content_(content) {}

  EngineResult<std::string> get_string(std::string_view rule) const;
  EngineResult<std::vector<std::string>> get_elements(std::string_view rule) const;

 private:
  std::string_view content_;
};

}  // namespace scrivly::ruvesta
