/*
 * Runs selector and keyword rules over HTML, either by parsing the content text or by reading an
 * already parsed element. The operations that take rule text compile it first and then call their
 * compiled counterparts, so both give the same results. Value rules take one of three routes:
 * straight over the element's subtree when the selector allows it, through a view built around the
 * element, or through a full parse of the text. On the last route each match is serialised and
 * parsed again as a fragment before its keyword is read.
 */
#include "ruvesta/analyzer/html/html_analyzer.h"

#include "platform/css/selector.h"
#include "platform/html/serialize.h"
#include "platform/html/text.h"
#include "ruvesta/analyzer/html/html_cleanup.h"
#include "ruvesta/utils/trim.h"

namespace scrivly::ruvesta {

namespace {

EngineResult<css::Selector> compile_selector(std::string_view text) {
  auto selector = css::compile(text);
  if (!selector) return err(BookSourceError::other(selector.error().message));
  return std::move(selector).value();
}

// Gives one line for each top-level element: "<p>a</p><p>b</p>" becomes "a", a line break and "b".
// Text that stands directly in the wrapper, outside any element, is left out.
std::string top_level_text_nodes(html::Node wrapper) {
  std::string joined;
  // A flag rather than a test for empty text, so an empty element between two others still adds
  // its line break; the final trim removes those at the ends.
  bool first = true;
  for (html::Node child = wrapper.first_element_child(); child; child = child.next_element_sibling()) {
    if (!first) joined += '\n';
    html::append_text_content(child, joined);
    first = false;
  }
  return std::string(trim_white_space(joined));
}

// A missing element and a missing attribute both give an empty text, not an error.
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
  // Any keyword not handled above is an attribute name, so a misspelt keyword gives an empty text
  // unless the element has such an attribute.
  return first_element_attribute(wrapper, keyword);
}

// extract_value of `element`'s outer HTML, read in place. The fragment's wrapper holds only a
// copy of the element, so texts and attributes are the element's own; the markup keywords write
// the wrapper.
std::string element_value(html::Node element, std::string_view keyword) {
  if (keyword == "text") return html::text_content(element);
  // The wrapper would have this element as its only child, so there are no lines to join and
  // trimming its text is enough. This must stay in step with top_level_text_nodes.
  if (keyword == "textNodes") {
    std::string text;
    html::append_text_content(element, text);
    return std::string(trim_white_space(text));
  }
  if (keyword != "html" && keyword != "innerHtml" && keyword != "outerHtml") {
    return std::string(element.attr(keyword).value_or(std::string_view()));
  }
  // The temporary document lives until the end of the full expression, so the wrapper node stays
  // valid while wrapper_value builds its own string.
  return wrapper_value(html::Document::reparsed_fragment(element).root(), keyword);
}

// Whether `selector` finds in Document::reparsed_element(element) the element's own matches,
// read in place: it tests each element alone (a copy matches as its original, classes and ids
// as in the view's quirks mode) and cannot match the view's bare html, head and body.
bool selects_in_place(const css::Selector& selector) {
  // When this is false the rule still works on an element, but get_string_list has to build the
  // view and select in it.
  return css::tests_each_element_alone(selector) && !css::matches_bare_html_element(selector, "html") &&
         !css::matches_bare_html_element(selector, "head") && !css::matches_bare_html_element(selector, "body");
}

}  // namespace

std::string extract_value(std::string_view content, std::string_view keyword,
                          std::optional<std::string_view> element) {
  return wrapper_value(html::Document::parse_fragment(element ? *element : content).root(), keyword);
}

EngineResult<HtmlValueRule> HtmlAnalyzer::compile_value_rule(std::string_view rule) {
  // The first "@" cuts, so the selector cannot contain one and any later "@" stays in the keyword.
  // "a.x@href" gives selector "a.x" and keyword "href"; "@href" has an empty selector and yields
  // no values.
  const std::size_t at = rule.find('@');
  if (at == std::string_view::npos) return HtmlValueRule{HtmlValueRule::Scope::Content, std::nullopt, std::string(rule)};
  const std::string_view selector = rule.substr(0, at);
  std::string keyword(rule.substr(at + 1));
  if (selector.empty()) return HtmlValueRule{HtmlValueRule::Scope::Nothing, std::nullopt, std::move(keyword)};
  SCRIVLY_TRY_ASSIGN(css::Selector compiled, compile_selector(selector));
  // Must be worked out before the selector is moved into the result on the next line.
  const bool in_place = selects_in_place(compiled);
  return HtmlValueRule{HtmlValueRule::Scope::Selected, std::move(compiled), std::move(keyword), in_place};
}

EngineResult<css::Selector> HtmlAnalyzer::compile_element_rule(std::string_view rule) {
  return compile_selector(trim_white_space(rule));
}

EngineResult<std::string> HtmlAnalyzer::get_string(std::string_view rule) const {
  SCRIVLY_TRY_ASSIGN(const HtmlValueRule compiled, compile_value_rule(rule));
  return get_string(compiled);
}

EngineResult<std::vector<std::string>> HtmlAnalyzer::get_string_list(std::string_view rule) const {
  SCRIVLY_TRY_ASSIGN(const HtmlValueRule compiled, compile_value_rule(rule));
  return get_string_list(compiled);
}

EngineResult<MatchedElements> HtmlAnalyzer::select_elements(std::string_view rule) const {
  SCRIVLY_TRY_ASSIGN(const css::Selector selector, compile_element_rule(rule));
  return select_elements(selector);
}

// Needs element_ to be set and the rule to have a selector with selects_in_place. Node indexes
// follow document order and a subtree is one unbroken range of them, so counting from the
// element's own index to subtree_end visits the element and then its descendants.
template <class Use>
void HtmlAnalyzer::for_each_value_in_place(const HtmlValueRule& rule, Use&& use) const {
  for (std::uint32_t i = element_.index(), end = element_.subtree_end(); i < end; ++i) {
    const html::Node node(&element_.tree(), i);
    if (css::matches_alone(*rule.selector, node, true)) use(element_value(node, rule.keyword));
  }
}

std::string HtmlAnalyzer::get_string(const HtmlValueRule& rule) const {
  // Joins the values as they are found, without a list in between. The result must equal the join
  // below, including the two spaces after an empty first value; no match gives an empty text.
  if (element_ && rule.scope == HtmlValueRule::Scope::Selected && rule.selects_in_place) {
    std::string joined;
    bool first = true;
    for_each_value_in_place(rule, [&](std::string value) {
      if (first) joined = std::move(value);
      else joined.append("  ").append(value);
      first = false;
    });
    return joined;
  }
  std::vector<std::string> values = get_string_list(rule);
  // A single value needs no separator and is moved out instead of copied.
  if (values.size() == 1) return std::move(values.front());
  std::string joined;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) joined += "  ";
    joined += values[i];
  }
  return joined;
}

std::vector<std::string> HtmlAnalyzer::get_string_list(const HtmlValueRule& rule) const {
  switch (rule.scope) {
    case HtmlValueRule::Scope::Content:
      if (element_) return std::vector<std::string>{element_value(element_, rule.keyword)};
      return std::vector<std::string>{extract_value(content_, rule.keyword, std::nullopt)};
    case HtmlValueRule::Scope::Nothing: return std::vector<std::string>();
    // Only this scope has its selector set, which the dereferences below rely on.
    case HtmlValueRule::Scope::Selected: break;
  }
  if (element_ && rule.selects_in_place) {
    std::vector<std::string> values;
    for_each_value_in_place(rule, [&](std::string value) { values.push_back(std::move(value)); });
    return values;
  }
  const html::Document document =
      element_ ? html::Document::reparsed_element(element_) : html::Document::parse(content_);
  const std::vector<html::Node> matches = css::select(document.document_node(), *rule.selector);
  std::vector<std::string> values;
  values.reserve(matches.size());
  // In a document read in place, the copy of the element follows html, head and body; the
  // matches in it are read in place too.
  const std::uint32_t first_in_place = element_ ? document.root().last_child().first_child().index() : UINT32_MAX;
  std::string element;
  for (const html::Node& match : matches) {
    // For parsed text the limit is UINT32_MAX, so matches go the long way below. In a view, only
    // its own html, head and body have smaller indexes than the element's copy.
    if (match.index() >= first_in_place) {
      values.push_back(element_value(match, rule.keyword));
      continue;
    }
    // The buffer is reused from match to match, so it has to be emptied before the next element is
    // written to it.
    element.clear();
    html::append_outer_html(match, element);
    values.push_back(extract_value(content_, rule.keyword, element));
  }
  return values;
}

MatchedElements HtmlAnalyzer::select_elements(const css::Selector& selector) const {
  // Held by a shared pointer because the matched nodes refer to this document. Moving the pointer
  // into the result leaves the document where it is, so the nodes stay valid.
  auto document = std::make_shared<const html::Document>(
      element_ ? html::Document::reparsed_element(element_) : html::Document::parse(content_));
  std::vector<html::Node> matches = css::select(document->document_node(), selector);
  return MatchedElements{std::move(document), std::move(matches)};
}

EngineResult<std::vector<std::string>> HtmlAnalyzer::get_elements(std::string_view rule) const {
  SCRIVLY_TRY_ASSIGN(const MatchedElements matched, select_elements(rule));
  std::vector<std::string> elements;
  elements.reserve(matched.nodes.size());
  // Each text is a copy, so the document can go when the function returns. A match nested in
  // another appears twice: as its own entry and inside the outer one's HTML.
  for (const html::Node& match : matched.nodes) elements.push_back(html::outer_html(match));
  return elements;
}

}  // namespace scrivly::ruvesta
