#pragma once
// CSS selectors over html::Document trees.
//
//   auto selector = css::compile("ul.toc > li a[href]");
//   if (!selector) return err(selector.error().message);
//   for (html::Node link : css::select(doc.document_node(), *selector)) ...
//
// Supported: type and universal selectors, .class, #id, attribute tests [a] [a=v] [a~=v]
// [a|=v] [a^=v] [a$=v] [a*=v] (quoted or unquoted values, optional i / s flag), the
// combinators descendant, >, + and ~, selector lists, :first-child :last-child :only-child
// :first-of-type :last-of-type :only-of-type :empty :root, :nth-child() :nth-last-child()
// :nth-of-type() :nth-last-of-type() with An+B, :not() :is() :where() taking selector lists
// and :has() taking relative selectors. :is() and :where() are not forgiving: an invalid
// argument fails the whole selector.
//
// Matching follows the HTML standard for HTML documents: element and attribute names ignore
// ASCII case on HTML elements; attribute values are case-sensitive except for the attributes
// the standard lists (type, lang, rel, ...); class and id ignore ASCII case in quirks-mode
// documents only. Namespace prefixes (ns|a) are refused: no namespaces can be declared here.
//
// Compile errors carry these messages:
//   Token "x" was not expected                 a token that cannot stand there (also an unknown
//                                              pseudo-class or a pseudo-element name)
//   Unexpected EOL                             the text ends where more is needed (empty
//                                              selector, after a combinator, open [ or ( )
//   Invalid @-rule "name"                      a selector that starts with an at-keyword
//   The body of an @-rule was invalid          ... followed by a { } block
//   The qualified name was invalid             a namespace prefix
//   Expected a ':' token for pseudoelement, got "x" instead
//                                              ":" followed by something other than a name,
//                                              a function or ":"
//   Expected identity for pseudoelement, got "x" instead
//                                              "::" followed by something other than a name
//   Unexpected error occurred. Please report this to the developer\n<detail>
//                                              limits of this engine (nesting too deep)

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"
#include "platform/html/document.h"

namespace scrivly::css {

struct SelectorError {
  std::string message;
  friend bool operator==(const SelectorError&, const SelectorError&) = default;
};

struct SelectorList;  // the parsed form, see selector_ast.h

class Selector {
 public:
  explicit Selector(std::shared_ptr<const SelectorList> list) : list_(std::move(list)) {}
  const SelectorList& list() const { return *list_; }

 private:
  std::shared_ptr<const SelectorList> list_;  // immutable: copies share it
};

Result<Selector, SelectorError> compile(std::string_view text);

// The elements below `scope` (not `scope` itself) that match, in document order, each once.
// Combinators may look outside `scope`, as querySelectorAll does. Linear in the size of the
// document for every selector part: the whole tree is evaluated part by part.
std::vector<html::Node> select(html::Node scope, const Selector& selector);

// Whether the selector looks at nothing but each element itself (its name, namespace and
// attributes): compounds of type, class, id and attribute tests without combinators. Such a
// selector matches an element wherever the element stands.
bool tests_each_element_alone(const Selector& selector);
// For such a selector: whether it matches `element`, with classes and ids compared ignoring
// ASCII case when `quirks` (as in a quirks-mode document).
bool matches_alone(const Selector& selector, html::Node element, bool quirks);
// For such a selector: whether it matches an HTML element named `name` without attributes.
bool matches_bare_html_element(const Selector& selector, std::string_view name);

}  // namespace scrivly::css
