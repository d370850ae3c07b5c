// CSS selectors: a selector (before the first NUL) compiled and matched over an HTML document
// (after it, or a fixed page). Matches are elements below the scope, in document order, once
// each; :is(S) matches what S matches, and :not(S) exactly the other elements.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_check.h"
#include "platform/css/selector.h"
#include "platform/html/document.h"

using namespace scrivly;

namespace {

constexpr std::string_view kPage =
    "<!DOCTYPE html><html><head><title>书</title></head><body>"
    "<div id=main class='book list'><h1 lang=zh-CN>第一章</h1>"
    "<ul><li data-id=1><a href='/b/1'>一</a></li><li data-id=2 class=odd><a href='/b/2'>二</a></li>"
    "<li></li></ul><p>text <b>bold</b><br><span title=\"a b\">x</span></p></div>"
    "<table><tr><td>1<td>2</table><svg><foreignObject><p>in svg</p></foreignObject></svg></body></html>";

std::vector<std::uint32_t> indexes_of(const std::vector<html::Node>& nodes) {
  std::vector<std::uint32_t> out;
  for (const html::Node& node : nodes) out.push_back(node.index());
  return out;
}

std::vector<std::uint32_t> matches(const html::Document& doc, const css::Selector& selector) {
  const auto found = css::select(doc.document_node(), selector);
  const auto indexes = indexes_of(found);
  for (std::size_t i = 0; i < found.size(); ++i) {
    fuzz::check(found[i].is_element(), "every match is an element");
    fuzz::check(indexes[i] > 0 && indexes[i] < doc.node_count(), "every match lies below the scope");
    fuzz::check(i == 0 || indexes[i - 1] < indexes[i], "matches come in document order, once each");
  }
  return indexes;
}

// Text whose meaning may change inside :is( ... ): escapes and comments can swallow the ")".
bool can_be_wrapped(std::string_view text) {
  return text.find('\\') == std::string_view::npos && text.find("/*") == std::string_view::npos &&
         text.find('"') == std::string_view::npos && text.find('\'') == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [text, page] = fuzz::split_at_nul(fuzz::as_text(data, size));
  const auto selector = css::compile(text);
  if (!selector.ok()) return 0;
  const html::Document doc = html::Document::parse(page.empty() ? kPage : page);
  const auto matched = matches(doc, *selector);
  if (!can_be_wrapped(text)) return 0;

  const auto is = css::compile(":is(" + std::string(text) + ")");
  if (is.ok()) fuzz::check(matches(doc, *is) == matched, ":is(S) matches what S matches");

  const auto negated = css::compile(":not(" + std::string(text) + ")");
  if (!negated.ok()) return 0;
  const auto others = matches(doc, *negated);
  std::size_t elements = 0;
  for (std::uint32_t i = 1; i < doc.node_count(); ++i) elements += doc.node(i).is_element();
  fuzz::check(matched.size() + others.size() == elements, ":not(S) and S together match every element");
  for (const std::uint32_t index : others) {
    fuzz::check(!std::binary_search(matched.begin(), matched.end(), index), ":not(S) matches nothing S matches");
  }
  return 0;
}
