#include "ruvesta/analyzer/html/html_analyzer.h"

#include "platform/css/selector.h"
#include "platform/html/document.h"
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

}  // namespace

std::string extract_value(std::string_view content, std::string_view keyword,
                          std::optional<std::string_view> element) {
  const html::Document fragment = html::Document::parse_fragment(element ? *element : content);
  const html::Node wrapper = fragment.root();
  if (keyword == "text") return html::text_content(wrapper);
  if (keyword == "textNodes") return top_level_text_nodes(wrapper);
  if (keyword == "html") return clean_up_html(html::outer_html(wrapper));
  if (keyword == "innerHtml") return std::string(trim_white_space(html::inner_html(wrapper)));
  if (keyword == "outerHtml") return html::outer_html(wrapper);
  return first_element_attribute(wrapper, keyword);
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
  if (at == std::string_view::npos) return std::vector<std::string>{extract_value(content_, rule, std::nullopt)};
  const std::string_view selector = rule.substr(0, at);
  const std::string_view keyword = rule.substr(at + 1);
  if (selector.empty()) return std::vector<std::string>();
  const html::Document document = html::Document::parse(content_);
  SCRIVLY_TRY_ASSIGN(const std::vector<html::Node> matches, select(document, selector));
  std::vector<std::string> values;
  values.reserve(matches.size());
  std::string element;
  for (const html::Node& match : matches) {
    element.clear();
    html::append_outer_html(match, element);
    values.push_back(extract_value(content_, keyword, element));
  }
  return values;
}

EngineResult<std::vector<std::string>> HtmlAnalyzer::get_elements(std::string_view rule) const {
  const html::Document document = html::Document::parse(content_);
  SCRIVLY_TRY_ASSIGN(const std::vector<html::Node> matches, select(document, trim_white_space(rule)));
  std::vector<std::string> elements;
  elements.reserve(matches.size());
  for (const html::Node& match : matches) elements.push_back(html::outer_html(match));
  return elements;
}

}  // namespace scrivly::ruvesta
