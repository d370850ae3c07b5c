#pragma once
// Evaluates a selector over a whole tree at once: every selector part gives one flag per node,
// computed in a single pass over the node table (forward for parents and earlier siblings,
// backward for children and later siblings). Time is linear in the tree for each part, with
// no recursion on the tree's depth.

#include <cstdint>
#include <vector>

#include "platform/css/selector_ast.h"
#include "platform/html/document.h"

namespace scrivly::css {

// Type, class, id and attribute tests: those that look at nothing but the element itself.
bool is_element_test(const SimpleSelector& simple);
// Whether `node`, an element, passes such a test; classes and ids ignore ASCII case when `quirks`.
bool element_test_matches(const SimpleSelector& simple, html::Node node, bool quirks);

class Evaluator {
 public:
  using Bits = std::vector<std::uint8_t>;  // one flag per node of the tree, by index

  explicit Evaluator(const html::Tree& tree);

  // The elements that match any selector of the list.
  Bits list(const SelectorList& list);

 private:
  Bits elements() const;
  Bits complex_selector(const ComplexSelector& complex);
  Bits relative_selector(const ComplexSelector& complex);
  Bits has(const SelectorList& list);
  Bits related_after(const Bits& subjects, Combinator combinator) const;
  Bits related_before(const Bits& targets, Combinator combinator) const;
  Bits compound(const Compound& compound, Bits candidates);
  bool matches(const SimpleSelector& simple, std::uint32_t index) const;
  bool nth_position_matches(const NthTest& test, std::uint32_t index) const;

  const html::Tree& tree_;
  std::size_t size_;
};

}  // namespace scrivly::css
