/*
 * Compiles selector text into a parsed list and answers match questions about it in two ways. Tree
 * queries go through an Evaluator that yields a flag per node index, read back over the scope's
 * index range. Single-element questions run only the first compound's tests, so callers must have
 * had true from tests_each_element_alone; neither function checks it.
 */
#include "platform/css/selector.h"

#include <algorithm>

#include "platform/css/matcher.h"
#include "platform/css/parser.h"

namespace scrivly::css {

Result<Selector, SelectorError> compile(std::string_view text) {
  SCRIVLY_TRY_ASSIGN(SelectorList list, parse_selector_list(text));
  return Selector(std::make_shared<const SelectorList>(std::move(list)));
}

std::vector<html::Node> select(html::Node scope, const Selector& selector) {
  const html::Tree& tree = scope.tree();
  Evaluator::Bits matches = Evaluator(tree).list(selector.list());
  std::vector<html::Node> found;
  // Starting one past the scope's index leaves the scope itself out, and rising indices give
  // document order.
  for (std::uint32_t i = scope.index() + 1, end = scope.subtree_end(); i < end; ++i)
    if (matches[i]) found.emplace_back(&tree, i);
  return found;
}

bool tests_each_element_alone(const Selector& selector) {
  for (const ComplexSelector& complex : selector.list().selectors) {
    // A second compound means a combinator, whose answer depends on other nodes.
    if (complex.compounds.size() != 1) return false;
    for (const SimpleSelector& simple : complex.compounds.front().tests)
      if (!is_element_test(simple)) return false;
  }
  return true;
}

bool matches_alone(const Selector& selector, html::Node element, bool quirks) {
  if (!element.is_element()) return false;
  for (const ComplexSelector& complex : selector.list().selectors) {
    const std::vector<SimpleSelector>& tests = complex.compounds.front().tests;
    // The universal selector has no tests, and all_of over an empty range is true, so it matches
    // any element.
    if (std::all_of(tests.begin(), tests.end(),
                    [&](const SimpleSelector& simple) { return element_test_matches(simple, element, quirks); })) {
      return true;
    }
  }
  return false;
}

bool matches_bare_html_element(const Selector& selector, std::string_view name) {
  for (const ComplexSelector& complex : selector.list().selectors) {
    const std::vector<SimpleSelector>& tests = complex.compounds.front().tests;
    // Without attributes only type tests can pass.
    if (std::all_of(tests.begin(), tests.end(), [&](const SimpleSelector& simple) {
          const auto* type = std::get_if<TypeTest>(&simple);
          // The comparison is byte for byte with the lowered form, so `name` must be in lower
          // case.
          return type != nullptr && type->lower_name == name;
        })) {
      return true;
    }
  }
  return false;
}

}  // namespace scrivly::css
