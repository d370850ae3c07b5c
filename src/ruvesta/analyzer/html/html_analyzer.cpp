#include "ruvesta/analyzer/html/html_analyzer.h"

#include "platform/css/selector.h"
#include "platform/html/serialize.h"
#include "platform/html/text.h"
#include "ruvesta/analyzer/html/html_cleanup.h"
#include "ruvesta/utils/trim.h"

namespace scrivly::ruvesta {

namespace {

EngineResult<std::vector<html::Node>> select(const html::Document& document, std::string_view selector_text) {
  auto selector = css::compile(selector_text);
  if (!selector) return err(BookSourceError::other(selector.error().message));
  return css::select(document.document_node(), *selector);
}

std::string top_level_text_nodes(html::Node wrapper) {
  std::string joined;
  bool first = true;
  for (html::Node child = wrapper.first_element_child(); child; child = child.next_element_sibling()) {
    if (!first) joined += '\n';
    html::append_text_content(child, joined);
    first = false;
  }
  return std::string(trim_white_space(joined));
}

std::string first_element_attribute(html::Node wrapper, std::string_view name) {
  const html::Node element = wrapper.first_element_child();
  if (!element) return std::string();
  return std::string(element.attr(name).value_or(std::string_view()));
}

// The value of `keyword` over a parsed fragment's html wrapper.
std::string wrapper_value(html::Node wrapper, std::string_view keyword) {
  if (keyword == "text") return html::text_content(wrapper);
  if (keyword == "textNodes") return top_level_text_nodes(wrapper);
  if (keyword == "html") return clean_up_html(html::outer_html(wrapper));
  if (keyword == "innerHtml") return std::string(trim_white_space(html::inner_html(wrapper)));
  if (keyword == "outerHtml") return html::outer_html(wrapper);
  return first_element_attribute(wrapper, keyword);
}

// extract_value of `element`'s outer HTML, read in place.
std::string element_value(html::Node element, std::string_view keyword) {
  return wrapper_value(html::Document::reparsed_fragment(element).root(), keyword);
}

}  // namespace

std::string extract_value(std::string_view content, std::string_view keyword,
                          std::optional<std::string_view> element) {
  return wrapper_value(html::Document::parse_fragment(element ? *element : content).root(), keyword);
}

EngineResult<std::string> HtmlAnalyzer::get_string(std::string_view rule) const {
  SCRIVLY_TRY_ASSIGN(const std::vector<std::string> values, get_string_list(rule));
  std::string joined;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) joined += "  ";
    joined += values[i];
  }
  return joined;
}

EngineResult<std::vector<std::string>> HtmlAnalyzer::get_string_list(std::string_view rule) const {
  const std::size_t at = rule.find('@');
  if (at == std::string_view::npos) {
    if (element_) return std::vector<std::string>{element_value(element_, rule)};
    return std::vector<std::string>{extract_value(content_, rule, std::nullopt)};
  }
  const std::string_view selector = rule.substr(0, at);
  const std::string_view keyword = rule.substr(at + 1);
  if (selector.empty()) return std::vector<std::string>();
  const html::Document document =
      element_ ? html::Document::reparsed_element(element_) : html::Document::parse(content_);
  SCRIVLY_TRY_ASSIGN(const std::vector<html::Node> matches, select(document, selector));
  std::vector<std::string> values;
  values.reserve(matches.size());
  // In a document read in place, the copy of the element follows html, head and body; the
  // matches in it are read in place too.
  const std::uint32_t first_in_place = element_ ? document.root().last_child().first_child().index() : UINT32_MAX;
  std::string element;
  for (const html::Node& match : matches) {
    if (match.index() >= first_in_place) {
      values.push_back(element_value(match, keyword));
      continue;
    }
    element.clear();
    html::append_outer_html(match, element);
    values.push_back(extract_value(content_, keyword, element));
  }
  return values;
}

EngineResult<MatchedElements> HtmlAnalyzer::select_elements(std::string_view rule) const {
  auto document = std::make_shared<const html::Document>(
      element_ ? html::Document::reparsed_element(element_) : html::Document::parse(content_));
  SCRIVLY_TRY_ASSIGN(std::vector<html::Node> matches, select(*document, trim_white_space(rule)));
  return MatchedElements{std::move(document), std::move(matches)};
}

EngineResult<std::vector<std::string>> HtmlAnalyzer::get_elements(std::string_view rule) const {
  SCRIVLY_TRY_ASSIGN(const MatchedElements matched, select_elements(rule));
  std::vector<std::string> elements;
  elements.reserve(matched.nodes.size());
  for (const html::Node& match : matched.nodes) elements.push_back(html::outer_html(match));
  return elements;
}

}  // namespace scrivly::ruvesta
