#include "platform/css/selector.h"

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
  for (std::uint32_t i = scope.index() + 1, end = scope.subtree_end(); i < end; ++i)
    if (matches[i]) found.emplace_back(&tree, i);
  return found;
}

}  // namespace scrivly::css
