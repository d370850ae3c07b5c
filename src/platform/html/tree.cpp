/*
 * Computes each element's position among the siblings that share its name and namespace, from both
 * ends, in two passes over the node table.
 */
#include "platform/html/tree.h"

#include <functional>
#include <unordered_map>

namespace scrivly::html {
namespace {

struct TypeKey {
  std::uint32_t parent;
  Namespace ns;
  std::string_view name;
  friend bool operator==(const TypeKey&, const TypeKey&) = default;
};

struct TypeKeyHash {
  std::size_t operator()(const TypeKey& key) const {
    std::size_t h = std::hash<std::string_view>()(key.name);
    // Multiplying by 4 frees the two low bits for the namespace, whose values are 0 to 2.
    return h ^ (std::hash<std::uint32_t>()(key.parent * 4u + static_cast<std::uint32_t>(key.ns)) + 0x9e3779b9u +
                (h << 6) + (h >> 2));
  }
};

}  // namespace

const std::vector<TypePosition>& Tree::type_positions() const {
  // Runs once per tree, so the nodes must be complete before the first call; later changes would
  // not show in the result.
  std::call_once(type_positions_once_, [this] {
    type_positions_.assign(nodes.size(), TypePosition{});
    std::unordered_map<TypeKey, std::uint32_t, TypeKeyHash> counts;
    counts.reserve(nodes.size() / 2 + 1);
    for (std::uint32_t i = 0; i < nodes.size(); ++i) {
      const NodeRecord& r = nodes[i];
      if (r.kind != NodeKind::Element || r.parent == kNoNode) continue;
      type_positions_[i].from_start = ++counts[TypeKey{r.parent, r.ns, r.name}];
    }
    for (std::uint32_t i = 0; i < nodes.size(); ++i) {
      const NodeRecord& r = nodes[i];
      if (r.kind != NodeKind::Element || r.parent == kNoNode) continue;
      // The first pass left the totals in counts: of three li siblings, the first gets 3 - 1 + 1 =
      // 3 and the last gets 1.
      type_positions_[i].from_end = counts[TypeKey{r.parent, r.ns, r.name}] - type_positions_[i].from_start + 1;
    }
  });
  return type_positions_;
}

}  // namespace scrivly::html
