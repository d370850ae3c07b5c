#pragma once
// HtmlAnalyzer: answers CSS-selector rule steps over one HTML text.
//
// A value rule is selector@keyword: the selector picks elements of the page and the keyword
// says what to take from each (text, textNodes, html, innerHtml, outerHtml, or an attribute
// name). A rule without "@" is a keyword applied to the whole text.
//
// The text may come with the element of an already parsed page that it is the serialisation
// of; when that element reparses unchanged (platform/html/reparse_check.h), the analyzer reads
// it in place instead of parsing the text, with the same results.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/css/selector.h"
#include "platform/html/document.h"
#include "ruvesta/error/book_source_error.h"

namespace scrivly::ruvesta {

// Elements matched in a parsed document, which the list keeps alive.
struct MatchedElements {
  std::shared_ptr<const html::Document> document;
  std::vector<html::Node> nodes;
};

// A value rule read once: the keyword, and the selector before the "@" when there is one.
struct HtmlValueRule {
  enum class Scope { Content, Nothing, Selected };  // no "@"; an empty selector; a selector
  Scope scope = Scope::Content;
  std::optional<css::Selector> selector;  // set with Scope::Selected
  std::string keyword;
  // The selector finds in an element read in place the element's own matching descendants
  // (and the element itself), so they are read without building a view of it.
  bool selects_in_place = false;
};

class HtmlAnalyzer {
 public:
  // A value rule (selector@keyword, or a keyword alone) compiled for get_string_list.
  static EngineResult<HtmlValueRule> compile_value_rule(std::string_view rule);
  // An element rule (the whole trimmed rule is a selector) compiled for select_elements.
  static EngineResult<css::Selector> compile_element_rule(std::string_view rule);

  // Views `content`, which must outlive the analyzer. `element`, when given, is an element
  // that reparses unchanged, read in place of its outer HTML (`content` is then not read); its
  // document must outlive the analyzer.
  explicit HtmlAnalyzer(std::string_view content, html::Node element = {}) : content_(content), element_(element) {}

  // The values of get_string_list joined with two spaces.
  EngineResult<std::string> get_string(std::string_view rule) const;
  // One value per element the selector matches, in document order.
  EngineResult<std::vector<std::string>> get_string_list(std::string_view rule) const;
  // The whole (trimmed) rule is a selector: the outer HTML of each matching element.
  EngineResult<std::vector<std::string>> get_elements(std::string_view rule) const;
  // The elements get_elements serialises, in the document parsed from the content.
  EngineResult<MatchedElements> select_elements(std::string_view rule) const;

  // The same operations with the rule compiled before.
  std::string get_string(const HtmlValueRule& rule) const;
  std::vector<std::string> get_string_list(const HtmlValueRule& rule) const;
  MatchedElements select_elements(const css::Selector& selector) const;

  std::string_view content() const { return content_; }

 private:
  // Calls `use` with each value of an in-place rule (selects_in_place) over element_.
  template <class Use>
  void for_each_value_in_place(const HtmlValueRule& rule, Use&& use) const;

  std::string_view content_;
  html::Node element_;
};

// The value of `keyword` taken from `element` (the outer HTML of one matched element) when
// given, else from `content`; the text is parsed as a fragment in the body context.
std::string extract_value(std::string_view content, std::string_view keyword,
                          std::optional<std::string_view> element);

}  // namespace scrivly::ruvesta
