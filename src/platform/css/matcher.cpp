/*
 * Finds the elements of a tree that match a selector list by working on whole sets: a Bits holds
 * one flag per node, indexed like tree_.nodes. A complex selector starts from all elements, and
 * each compound narrows the set that a combinator pass produced from the one before. Logical tests
 * call back into list() or has() and so nest to any depth; the remaining tests look at one node at
 * a time. The combinator passes rely on the nodes being stored in document order.
 */
#include "platform/css/matcher.h"

#include <algorithm>
#include <array>

namespace scrivly::css {
namespace {

using html::kNoNode;
using html::NodeKind;
using html::NodeRecord;

// Folds ASCII letters only, whatever the locale; bytes of non-ASCII characters must match exactly.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

bool equal(std::string_view a, std::string_view b, bool ignore_case) {
  return ignore_case ? equal_ignoring_case(a, b) : a == b;
}

bool starts_with(std::string_view text, std::string_view prefix, bool ignore_case) {
  return text.size() >= prefix.size() && equal(text.substr(0, prefix.size()), prefix, ignore_case);
}

bool ends_with(std::string_view text, std::string_view suffix, bool ignore_case) {
  return text.size() >= suffix.size() && equal(text.substr(text.size() - suffix.size()), suffix, ignore_case);
}

bool contains(std::string_view text, std::string_view part, bool ignore_case) {
  if (!ignore_case) return text.find(part) != std::string_view::npos;
  auto it = std::search(text.begin(), text.end(), part.begin(), part.end(),
                        [](char x, char y) { return lower(x) == lower(y); });
  // When both strings are empty, std::search returns text.end() although the empty part is
  // contained, hence the second test.
  return it != text.end() || part.empty();
}

bool is_html_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// Whether `list`, split at ASCII white space, holds `word`.
bool has_word(std::string_view list, std::string_view word, bool ignore_case) {
  std::size_t i = 0;
  while (i < list.size()) {
    while (i < list.size() && is_html_space(list[i])) ++i;
    std::size_t start = i;
    while (i < list.size() && !is_html_space(list[i])) ++i;
    // Trailing white space leaves an empty stretch at the end of the list; i > start keeps it from
    // counting as a word.
    if (i > start && equal(list.substr(start, i - start), word, ignore_case)) return true;
  }
  return false;
}

// Attributes whose values selectors compare ignoring ASCII case on HTML elements.
constexpr std::array<std::string_view, 46> kCaseInsensitiveAttributes = {
    "accept", "accept-charset", "align", "alink", "axis", "bgcolor", "charset", "checked",
    "clear", "codetype", "color", "compact", "declare", "defer", "dir", "direction",
    "disabled", "enctype", "face", "frame", "hreflang", "http-equiv", "lang", "language",
    "link", "media", "method", "multiple", "nohref", "noresize", "noshade", "nowrap",
    "readonly", "rel", "rev", "rules", "scope", "scrolling", "selected", "shape",
    "target", "text", "type", "valign", "valuetype", "vlink"};

// A case flag in the selector wins over the attribute's own rule. The table is consulted only for
// Default, and only on HTML elements.
bool value_ignores_case(const AttributeTest& test, bool html_element) {
  switch (test.value_case) {
    case ValueCase::Insensitive: return true;
    case ValueCase::Sensitive: return false;
    case ValueCase::Default: break;
  }
  return html_element && std::find(kCaseInsensitiveAttributes.begin(), kCaseInsensitiveAttributes.end(),
                                   test.lower_name) != kCaseInsensitiveAttributes.end();
}

bool value_matches(const AttributeTest& test, std::string_view value, bool ignore_case) {
  std::string_view wanted = test.value;
  switch (test.op) {
    case AttributeOp::Exists: return true;
    case AttributeOp::Equals: return equal(value, wanted, ignore_case);
    case AttributeOp::Includes:
      // The words of a list are never empty and hold no white space, so a wanted value that is
      // empty or has a space in it can match none.
      return !wanted.empty() && std::none_of(wanted.begin(), wanted.end(), is_html_space) &&
             has_word(value, wanted, ignore_case);
    case AttributeOp::DashMatch:
      return equal(value, wanted, ignore_case) ||
             (value.size() > wanted.size() && value[wanted.size()] == '-' && starts_with(value, wanted, ignore_case));
    case AttributeOp::Prefix: return !wanted.empty() && starts_with(value, wanted, ignore_case);
    case AttributeOp::Suffix: return !wanted.empty() && ends_with(value, wanted, ignore_case);
    case AttributeOp::Substring: return !wanted.empty() && contains(value, wanted, ignore_case);
  }
  return false;
}

bool nth_matches(std::int64_t a, std::int64_t b, std::int64_t position) {
  // With no step only position b itself matches; this also keeps zero out of the division below.
  if (a == 0) return position == b;
  std::int64_t diff = position - b;  // positions are small; b may be huge but saturated
  if (b < -(INT64_MAX / 2) || b > INT64_MAX / 2) return false;
  // The position must be b plus a whole, non-negative number of steps. For 2n+1, position 3 gives
  // diff 2 and 2 / 2 = 1, a match. For -n+3, position 2 gives -1 / -1 = 1, a match, while position
  // 5 gives 2 / -1 = -2, no match.
  return diff % a == 0 && diff / a >= 0;
}

// The first attribute without a namespace that has the right name decides the result, even when
// its value fails. Names ignore case on HTML elements and must be exact on others.
bool attribute_matches(const AttributeTest& test, html::Node node, bool html_element) {
  std::string_view name = html_element ? std::string_view(test.lower_name) : std::string_view(test.name);
  for (std::size_t i = 0, n = node.attribute_count(); i < n; ++i) {
    html::Attribute attribute = node.attribute(i);
    if (attribute.ns != html::AttributeNamespace::None) continue;
    if (!equal(attribute.name, name, html_element)) continue;
    return value_matches(test, attribute.value, value_ignores_case(test, html_element));
  }
  return false;
}

}  // namespace

// Tells which tests element_test_matches can answer from the element alone. The two must cover the
// same alternatives: one accepted here but not handled there would never match.
bool is_element_test(const SimpleSelector& simple) {
  return std::holds_alternative<TypeTest>(simple) || std::holds_alternative<ClassTest>(simple) ||
         std::holds_alternative<IdTest>(simple) || std::holds_alternative<AttributeTest>(simple);
}

// In quirks mode class and id values compare ignoring ASCII case. Type names always compare
// exactly, HTML elements against the lowercase form of the selector's name.
bool element_test_matches(const SimpleSelector& simple, html::Node node, bool quirks) {
  const NodeRecord& r = node.tree().nodes[node.index()];
  const bool html_element = r.ns == html::Namespace::Html;
  if (const auto* type = std::get_if<TypeTest>(&simple)) return r.name == (html_element ? type->lower_name : type->name);
  if (const auto* class_test = std::get_if<ClassTest>(&simple)) {
    auto classes = node.attr("class");
    return classes && has_word(*classes, class_test->name, quirks);
  }
  if (const auto* id = std::get_if<IdTest>(&simple)) {
    auto value = node.attr("id");
    return value && equal(*value, id->name, quirks);
  }
  if (const auto* attribute = std::get_if<AttributeTest>(&simple)) return attribute_matches(*attribute, node, html_element);
  return false;
}

// The node count is taken once and sizes every Bits, so the tree must keep the same number of
// nodes while the evaluator is in use.
Evaluator::Evaluator(const html::Tree& tree) : tree_(tree), size_(tree.nodes.size()) {}

Evaluator::Bits Evaluator::elements() const {
  Bits bits(size_, 0);
  for (std::size_t i = 0; i < size_; ++i) bits[i] = tree_.nodes[i].kind == NodeKind::Element;
  return bits;
}

// The union of the sets of its selectors; an empty list matches nothing.
Evaluator::Bits Evaluator::list(const SelectorList& list) {
  Bits result(size_, 0);
  for (const ComplexSelector& complex : list.selectors) {
    Bits one = complex_selector(complex);
    for (std::size_t i = 0; i < size_; ++i) result[i] |= one[i];
  }
  return result;
}

// Left to right: each compound is tested on the elements that stand in the combinator's
// relation to a match of the part before it.
Evaluator::Bits Evaluator::complex_selector(const ComplexSelector& complex) {
  // There must be at least one compound, and combinators[j - 1] joins compounds j - 1 and j. For
  // "ul > li a": all ul, then li that are children of those, then a anywhere below those li.
  Bits matches = compound(complex.compounds[0], elements());
  for (std::size_t j = 1; j < complex.compounds.size(); ++j)
    matches = compound(complex.compounds[j], related_after(matches, complex.combinators[j - 1]));
  return matches;
}

// Right to left from the innermost compound: the elements from which the rest of the
// relative selector can be reached; then the anchors that reach such an element.
Evaluator::Bits Evaluator::relative_selector(const ComplexSelector& complex) {
  // An empty compound list would wrap this around to a huge index, so at least one compound is
  // required.
  std::size_t last = complex.compounds.size() - 1;
  Bits matches = compound(complex.compounds[last], elements());
  // Visits last - 1 down to 0; combinators[j] joins compounds j and j + 1. For a relative "> p a":
  // all a, then p with such an a below them, then the parents of those p through the leading
  // combinator.
  for (std::size_t j = last; j-- > 0;)
    matches = compound(complex.compounds[j], related_before(matches, complex.combinators[j]));
  return related_before(matches, complex.leading);
}

// The result may flag a node that is not an element, such as the document as a parent; compound()
// masks it out, since its candidates are elements only.
Evaluator::Bits Evaluator::has(const SelectorList& list) {
  Bits result(size_, 0);
  for (const ComplexSelector& complex : list.selectors) {
    Bits one = relative_selector(complex);
    for (std::size_t i = 0; i < size_; ++i) result[i] |= one[i];
  }
  return result;
}

// Nodes x with some y in `subjects` such that y, combinator, x holds (y before x).
// Parents and earlier siblings come first in document order, so one forward pass suffices.
Evaluator::Bits Evaluator::related_after(const Bits& subjects, Combinator combinator) const {
  Bits out(size_, 0);
  const auto& nodes = tree_.nodes;
  for (std::size_t x = 0; x < size_; ++x) {
    const NodeRecord& r = nodes[x];
    switch (combinator) {
      case Combinator::Child: out[x] = r.parent != kNoNode && subjects[r.parent]; break;
      // out[r.parent] already tells whether the parent has a matching ancestor, so a match travels
      // down any depth without walking up from each node.
      case Combinator::Descendant: out[x] = r.parent != kNoNode && (subjects[r.parent] || out[r.parent]); break;
      case Combinator::NextSibling: out[x] = r.previous_element != kNoNode && subjects[r.previous_element]; break;
      case Combinator::SubsequentSibling:
        out[x] = r.previous_element != kNoNode && (subjects[r.previous_element] || out[r.previous_element]);
        break;
    }
  }
  return out;
}

// Nodes x with some y in `targets` such that x, combinator, y holds (x before y).
// Children and later siblings come later in document order: one backward pass.
Evaluator::Bits Evaluator::related_before(const Bits& targets, Combinator combinator) const {
  Bits out(size_, 0);
  const auto& nodes = tree_.nodes;
  for (std::size_t y = size_; y-- > 0;) {
    const NodeRecord& r = nodes[y];
    // The child and descendant cases write to the parent, the sibling cases to y itself. For
    // descendants, out[y] is final when y is reached, because everything below it was visited
    // before.
    switch (combinator) {
      case Combinator::Child:
        if (targets[y] && r.parent != kNoNode) out[r.parent] = 1;
        break;
      case Combinator::Descendant:
        if ((targets[y] || out[y]) && r.parent != kNoNode) out[r.parent] = 1;
        break;
      case Combinator::NextSibling: out[y] = r.next_element != kNoNode && targets[r.next_element]; break;
      case Combinator::SubsequentSibling:
        out[y] = r.next_element != kNoNode && (targets[r.next_element] || out[r.next_element]);
        break;
    }
  }
  return out;
}

Evaluator::Bits Evaluator::compound(const Compound& compound, Bits candidates) {
  // Keeps the combinator passes' results to elements, which matters most for a compound with no
  // tests, where nothing else would filter them.
  for (std::size_t i = 0; i < size_; ++i) candidates[i] &= tree_.nodes[i].kind == NodeKind::Element;
  for (const SimpleSelector& simple : compound.tests) {
    if (const auto* logical = std::get_if<LogicalTest>(&simple)) {
      // The inner list is evaluated over the whole tree once, not once per candidate. Every kind
      // but Has takes the plain list; Not then inverts it.
      Bits inner = logical->kind == LogicalKind::Has ? has(*logical->list) : list(*logical->list);
      bool negate = logical->kind == LogicalKind::Not;
      // Inverting also sets the flags of text and other nodes; the AND with candidates, elements
      // only, drops them again.
      for (std::size_t i = 0; i < size_; ++i) candidates[i] &= static_cast<std::uint8_t>(negate ? !inner[i] : inner[i]);
      continue;
    }
    // Nodes ruled out by an earlier test are skipped, so each further test runs on a shrinking
    // set.
    for (std::size_t i = 0; i < size_; ++i)
      if (candidates[i]) candidates[i] = matches(simple, static_cast<std::uint32_t>(i));
  }
  return candidates;
}

bool Evaluator::matches(const SimpleSelector& simple, std::uint32_t index) const {
  html::Node node(&tree_, index);
  if (is_element_test(simple)) return element_test_matches(simple, node, tree_.quirks);
  const NodeRecord& r = tree_.nodes[index];
  return std::visit(
      [&](const auto& test) -> bool {
        using T = std::decay_t<decltype(test)>;
        if constexpr (std::is_same_v<T, NthTest>) {
          return nth_position_matches(test, index);
        } else if constexpr (std::is_same_v<T, EmptyTest>) {
          // Text children count without a look at their content; children that are neither
          // elements nor text, such as comments, leave the element empty.
          for (html::Node child = node.first_child(); child; child = child.next_sibling())
            if (child.is_element() || child.is_text()) return false;
          return true;
        } else if constexpr (std::is_same_v<T, RootTest>) {
          // The parent must be the document node itself, so the top element of a detached subtree
          // is not a root.
          return r.parent != kNoNode && tree_.nodes[r.parent].kind == NodeKind::Document;
        } else {
          return false;  // element tests above; logical tests are evaluated whole in compound()
        }
      },
      simple);
}

// Positions count from 1. The of-type counts come from type_positions(), which is asked for only
// when the test needs it.
bool Evaluator::nth_position_matches(const NthTest& test, std::uint32_t index) const {
  const NodeRecord& r = tree_.nodes[index];
  std::uint32_t position = 0;
  switch (test.kind) {
    case NthKind::Child: position = r.element_index; break;
    case NthKind::LastChild: position = r.element_index_from_end; break;
    case NthKind::OfType: position = tree_.type_positions()[index].from_start; break;
    case NthKind::LastOfType: position = tree_.type_positions()[index].from_end; break;
  }
  // Zero stands for no position and must be refused here: with a = 1 and b = 0 the formula alone
  // would accept it.
  return position > 0 && nth_matches(test.a, test.b, position);
}

}  // namespace scrivly::css
