/*
 * Gives three kinds of analyzer one interface: parse_content builds the one a rule step asks for,
 * and the Analyzer methods pass the rule to whichever the variant holds. A rule comes either as
 * text, read by the analyzer itself, or as a part compiled beforehand, whose type must fit the
 * analyzer or the call fails. Matches can leave as ListItems that carry parsed nodes or values, so
 * that a later reader need not parse the text again.
 */
#include "ruvesta/analyzer/analyzer.h"

#include "platform/html/reparse_check.h"
#include "platform/html/serialize.h"

namespace scrivly::ruvesta {

namespace {

std::vector<ListItem> html_items(MatchedElements matched) {
  std::vector<ListItem> items;
  items.reserve(matched.nodes.size());
  for (const html::Node& node : matched.nodes) {
    // A node is passed on in parsed form when its HTML would parse back unchanged; otherwise the
    // item is text, so that a later step sees what parsing that text gives.
    if (html::reparses_unchanged(node)) items.emplace_back(node, matched.document);
    else items.emplace_back(html::outer_html(node));
  }
  return items;
}

std::vector<ListItem> json_items(std::vector<json::DocumentNode> values) {
  std::vector<ListItem> items;
  items.reserve(values.size());
  for (json::DocumentNode& value : values) items.emplace_back(std::move(value));
  return items;
}

BookSourceError mismatched_part() { return BookSourceError::other("rule compiled for another analyzer"); }

}  // namespace

EngineResult<std::string> Analyzer::get_string(const CompiledPart& part) const {
  if (const auto* json = std::get_if<JsonPathAnalyzer>(&impl_)) {
    if (const auto* path = std::get_if<jsonpath::JsonPath>(&part)) return json->get_string(*path);
    return err(mismatched_part());
  }
  const auto* rule = std::get_if<HtmlValueRule>(&part);
  if (rule == nullptr) return err(mismatched_part());
  if (const auto* html = std::get_if<HtmlAnalyzer>(&impl_)) return html->get_string(*rule);
  // With the other two kinds ruled out, std::get cannot miss. The default analyzer runs compiled
  // rules through its inner HTML analyzer, so both kinds take the same HtmlValueRule.
  return std::get<DefaultAnalyzer>(impl_).html().get_string(*rule);
}

EngineResult<std::vector<ListItem>> Analyzer::get_items(const CompiledPart& part) const {
  if (const auto* json = std::get_if<JsonPathAnalyzer>(&impl_)) {
    if (const auto* path = std::get_if<jsonpath::JsonPath>(&part)) return json_items(json->select_elements(*path));
    return err(mismatched_part());
  }
  // Items need a bare selector: a part compiled to an HtmlValueRule is refused here, whereas a
  // JsonPath serves both calls.
  const auto* selector = std::get_if<css::Selector>(&part);
  if (selector == nullptr) return err(mismatched_part());
  if (const auto* html = std::get_if<HtmlAnalyzer>(&impl_)) return html_items(html->select_elements(*selector));
  return html_items(std::get<DefaultAnalyzer>(impl_).html().select_elements(*selector));
}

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

EngineResult<std::vector<ListItem>> Analyzer::get_items(std::string_view rule) const {
  return std::visit(
      [&](const auto& a) -> EngineResult<std::vector<ListItem>> {
        // Chosen at compile time because select_elements returns JSON values for one kind and
        // MatchedElements for the others; the wrong branch would not compile.
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, JsonPathAnalyzer>) {
          SCRIVLY_TRY_ASSIGN(std::vector<json::DocumentNode> values, a.select_elements(rule));
          return json_items(std::move(values));
        } else {
          SCRIVLY_TRY_ASSIGN(MatchedElements matched, a.select_elements(rule));
          return html_items(std::move(matched));
        }
      },
      impl_);
}

EngineResult<Analyzer> parse_content(AnalyzerKind kind, const ContentView& content) {
  const ParsedForm* parsed = content.parsed();
  if (kind == AnalyzerKind::JsonPath) {
    // A parsed form without a JSON value, such as an HTML element, falls through to reading the
    // text.
    if (parsed && parsed->value) return Analyzer(JsonPathAnalyzer(parsed->value));
    SCRIVLY_TRY_ASSIGN(JsonPathAnalyzer json, JsonPathAnalyzer::parse(content.text()));
    return Analyzer(std::move(json));
  }
  // An element read in place needs no text: it is written only when a rule asks for it.
  const html::Node element = parsed ? parsed->element : html::Node();
  const std::string_view text = element ? std::string_view() : content.text();
  if (kind == AnalyzerKind::Html) return Analyzer(HtmlAnalyzer(text, element));
  return Analyzer(DefaultAnalyzer(text, element));
}

}  // namespace scrivly::ruvesta
