/*
 * Runs a parsed query over a tree of JSON values and returns the nodes it selects. The two
 * evaluate overloads wrap their input in ValueTree or DocumentTree and hand it to Evaluation,
 * which reads the tree only through that adapter. Evaluation starts from the root and feeds the
 * node list of one segment into the next, taking each node through apply_segment down to apply,
 * which handles a single selector. Filters test children with passes, which may look back at the
 * root and uses json_equal for equality.
 */
#include "platform/jsonpath/evaluate.h"

#include "platform/jsonpath/jsonpath.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>

namespace scrivly::jsonpath {
namespace {

using Json = nlohmann::json;

// The two trees a query runs over, read alike: children as a parsed value orders them (object
// members in key order), values compared as parsed values.
struct ValueTree {
  using Node = const Json*;
  static constexpr Node kNone = nullptr;

  bool is_object(Node n) const { return n->is_object(); }
  bool is_array(Node n) const { return n->is_array(); }
  std::size_t size(Node array) const { return array->size(); }
  Node element(Node array, std::size_t position) const { return &(*array)[position]; }
  Node find(Node object, const std::string& name) const {
    auto it = object->find(name);
    return it == object->end() ? kNone : &*it;
  }
  std::vector<Node> children(Node n) const {
    std::vector<Node> out;
    // A range-for over an nlohmann scalar yields the scalar itself, so without this test a number
    // or string would be its own child and a descendant walk would never end.
    if (!n->is_structured()) return out;
    out.reserve(n->size());
    for (const Json& child : *n) out.push_back(&child);
    return out;
  }
  // The node as a parsed value: the node itself.
  const Json* value(Node n, std::optional<Json>&) const { return n; }
};

struct DocumentTree {
  using Node = json::Document::Index;
  static constexpr Node kNone = json::Document::kNone;
  const json::Document& document;

  bool is_object(Node n) const { return document.kind(n) == json::Document::Kind::Object; }
  bool is_array(Node n) const { return document.kind(n) == json::Document::Kind::Array; }
  std::size_t size(Node array) const { return document.size(array); }
  Node element(Node array, std::size_t position) const { return document.element(array, position); }
  Node find(Node object, const std::string& name) const { return document.find(object, name); }
  std::vector<Node> children(Node n) const { return document.children(n); }
  // The node as a parsed value, made in `made`.
  const Json* value(Node n, std::optional<Json>& made) const {
    // Each call builds the value afresh, and the returned pointer is good only until `made` is
    // reassigned or destroyed.
    made = document.to_value(n);
    return &*made;
  }
};

template <class Tree>
class Evaluation {
 public:
  using Node = typename Tree::Node;
  using Nodes = std::vector<Node>;

  Evaluation(const Tree& tree, Node root) : tree_(tree), root_(root) {}

  // The path "$" has no segments and gives the root itself. A segment that overruns the limit
  // discards everything, so the result is empty and not cut short.
  Nodes run(const Query& query) const {
    Nodes nodes{root_};
    // Once set, this stays set for the rest of the query. In "$..*..*" the first segment walks
    // from one node and cannot repeat; the second starts from several nodes whose subtrees may
    // overlap, so a third segment has to expect repeats.
    bool may_repeat = false;
    for (const Segment& segment : query.segments) {
      Nodes next;
      const bool within_limit = may_repeat ? apply_to_each_once(segment, nodes, next) : apply_to_each(segment, nodes, next);
      if (!within_limit) return {};
      // One selector over distinct nodes selects distinct nodes.
      may_repeat = may_repeat || segment.selectors.size() > 1 || (segment.descendants && nodes.size() > 1);
      nodes = std::move(next);
      if (nodes.empty()) break;
    }
    return nodes;
  }

 private:
  // i counted from the end when negative; nothing when outside the array.
  Node element_at(Node array, std::int64_t index) const {
    auto size = static_cast<std::int64_t>(tree_.size(array));
    std::int64_t position = index < 0 ? size + index : index;
    // In an array of 3, -1 becomes position 2, while -4 becomes -1 and selects nothing.
    if (position < 0 || position >= size) return Tree::kNone;
    return tree_.element(array, static_cast<std::size_t>(position));
  }

  void select_slice(Node node, const SliceSelector& slice, Nodes& out) const {
    const Nodes array = tree_.children(node);
    auto size = static_cast<std::int64_t>(array.size());
    std::int64_t step = slice.step.value_or(1);
    if (step == 0) return;
    auto normalize = [size](std::int64_t i) { return i >= 0 ? i : size + i; };  // cannot overflow
    auto clamp = [](std::int64_t i, std::int64_t low, std::int64_t high) { return i < low ? low : (i > high ? high : i); };
    if (step > 0) {
      // Going forward, both bounds land in 0..size: [1:5:3] over 5 elements runs from 1 up to 5
      // and takes positions 1 and 4.
      std::int64_t lower = clamp(normalize(slice.start.value_or(0)), 0, size);
      std::int64_t upper = slice.end ? clamp(normalize(*slice.end), 0, size) : size;
      // Comparing the distance left with the step keeps i + step from overflowing when the step is
      // huge; the last move lands on upper and ends the loop.
      for (std::int64_t i = lower; i < upper; i = upper - i > step ? i + step : upper) {
        out.push_back(array[static_cast<std::size_t>(i)]);
      }
    } else {
      // Going backward, bounds land in -1..size-1, where -1 is the place before the first element.
      // Over 5 elements [::-2] takes 4, 2, 0. A written end of -1 still counts from the end, so
      // [:-1:-2] has both bounds at 4 and takes nothing.
      std::int64_t upper = slice.start ? clamp(normalize(*slice.start), -1, size - 1) : size - 1;
      std::int64_t lower = slice.end ? clamp(normalize(*slice.end), -1, size - 1) : -1;
      for (std::int64_t i = upper; i > lower; i = i + step > lower ? i + step : lower) {
        out.push_back(array[static_cast<std::size_t>(i)]);
      }
    }
  }

  Node resolve_path(const FilterPath& path, Node current) const {
    Node node = path.from_root ? root_ : current;
    for (const auto& step : path.steps) {
      if (const auto* name = std::get_if<std::string>(&step)) {
        if (!tree_.is_object(node)) return Tree::kNone;
        node = tree_.find(node, *name);
      } else {
        if (!tree_.is_array(node)) return Tree::kNone;
        node = element_at(node, std::get<std::int64_t>(step));
      }
      // The next step would ask the tree about a node that does not exist, which for ValueTree
      // means following a null pointer.
      if (node == Tree::kNone) return Tree::kNone;
    }
    return node;
  }

  // The operand's value (made in `made` when the tree holds none), or null when its path selects
  // nothing.
  const Json* resolve(const FilterOperand& operand, Node current, std::optional<Json>& made) const {
    if (const auto* path = std::get_if<FilterPath>(&operand)) {
      const Node node = resolve_path(*path, current);
      return node == Tree::kNone ? nullptr : tree_.value(node, made);
    }
    return &std::get<Json>(operand);
  }

  // Missing values equal only each other.
  static bool equal(const Json* a, const Json* b) {
    if (!a || !b) return a == b;
    return json_equal(*a, *b);
  }

  static bool less(const Json* a, const Json* b) {
    if (!a || !b) return false;
    if (a->is_number() && b->is_number()) return *a < *b;
    // std::string orders by unsigned bytes, which for UTF-8 is the same as code point order.
    if (a->is_string() && b->is_string()) return a->get_ref<const std::string&>() < b->get_ref<const std::string&>();
    return false;
  }

  bool passes(const FilterSelector& filter, Node current) const {
    // Only presence counts here, so a member holding null or false still passes.
    if (!filter.comparison) {
      const auto* path = std::get_if<FilterPath>(&filter.left);
      return path == nullptr || resolve_path(*path, current) != Tree::kNone;
    }
    // Each side has its own storage because both values must exist at once while they are
    // compared.
    std::optional<Json> left_made, right_made;
    const Json* left = resolve(filter.left, current, left_made);
    const Json* right = resolve(filter.right, current, right_made);
    switch (*filter.comparison) {
      case Comparison::Equal: return equal(left, right);
      case Comparison::NotEqual: return !equal(left, right);
      case Comparison::Less: return less(left, right);
      case Comparison::LessEqual: return less(left, right) || equal(left, right);
      case Comparison::Greater: return less(right, left);
      case Comparison::GreaterEqual: return less(right, left) || equal(left, right);
    }
    return false;
  }

  // A selector that does not fit the node's kind adds nothing and is no error, such as a name on
  // an array or an index on an object.
  void apply(const Selector& selector, Node node, Nodes& out) const {
    std::visit(
        [&](const auto& s) {
          using S = std::decay_t<decltype(s)>;
          if constexpr (std::is_same_v<S, NameSelector>) {
            if (!tree_.is_object(node)) return;
            if (const Node found = tree_.find(node, s.name); found != Tree::kNone) out.push_back(found);
          } else if constexpr (std::is_same_v<S, IndexSelector>) {
            if (!tree_.is_array(node)) return;
            if (const Node element = element_at(node, s.index); element != Tree::kNone) out.push_back(element);
          } else if constexpr (std::is_same_v<S, WildcardSelector>) {
            for (const Node child : tree_.children(node)) out.push_back(child);
          } else if constexpr (std::is_same_v<S, SliceSelector>) {
            if (tree_.is_array(node)) select_slice(node, s, out);
          } else {
            // The filter is tested on each child and not on the node, so "@" stands for an element
            // or member value.
            for (const Node child : tree_.children(node)) {
              if (passes(s, child)) out.push_back(child);
            }
          }
        },
        selector);
  }

  // Each node's selection in turn; false once it has grown past kMaxSelectedValues.
  bool apply_to_each(const Segment& segment, const Nodes& nodes, Nodes& out) const {
    for (const Node node : nodes) {
      apply_segment(segment, node, out);
      if (out.size() > kMaxSelectedValues) return false;
    }
    return true;
  }

  // The same for nodes that may repeat: a repeated node gives again what it gave the first time,
  // so repeats cost the values they add, not another walk.
  bool apply_to_each_once(const Segment& segment, const Nodes& nodes, Nodes& out) const {
    // These are offsets into `out` and not iterators, because `out` may reallocate as it grows.
    struct Given {
      std::size_t start = 0;
      std::size_t count = 0;
    };
    std::unordered_map<Node, Given> given;
    for (const Node node : nodes) {
      const std::size_t start = out.size();
      auto [entry, first] = given.try_emplace(node);
      if (first) {
        apply_segment(segment, node, out);
        entry->second = {start, out.size() - start};
      } else {
        // For nodes A, B, A where A gives 2 values and B gives 1, the second A starts at 3, grows
        // `out` to 5 and copies positions 0 and 1 to 3 and 4. The source ends at or before
        // `start`, so the ranges never overlap.
        const Given earlier = entry->second;
        out.resize(start + earlier.count);
        std::copy_n(out.begin() + static_cast<std::ptrdiff_t>(earlier.start), earlier.count,
                    out.begin() + static_cast<std::ptrdiff_t>(start));
      }
      if (out.size() > kMaxSelectedValues) return false;
    }
    return true;
  }

  void apply_segment(const Segment& segment, Node node, Nodes& out) const {
    if (segment.descendants) {
      apply_to_descendants(segment, node, out);
    } else {
      apply_all(segment, node, out);
    }
  }

  // Selectors run independently, so a union may add one node twice: [0,0] gives the first element
  // two times. This is why run treats a union as a source of repeats.
  void apply_all(const Segment& segment, Node node, Nodes& out) const {
    for (const Selector& selector : segment.selectors) apply(selector, node, out);
  }

  // The node and everything below it, a node before its children, children in order.
  void apply_to_descendants(const Segment& segment, Node start, Nodes& out) const {
    Nodes stack{start};
    while (!stack.empty()) {
      const Node node = stack.back();
      stack.pop_back();
      apply_all(segment, node, out);
      const Nodes children = tree_.children(node);
      // Pushed in reverse so that the first child is popped next and its whole subtree comes
      // before its sibling.
      stack.insert(stack.end(), children.rbegin(), children.rend());
    }
  }

  const Tree& tree_;
  // The node the query was started on, which is also where a "$" path inside a filter begins.
  Node root_;
};

}  // namespace

bool json_equal(const Json& a, const Json& b) {
  std::vector<std::pair<const Json*, const Json*>> pending{{&a, &b}};
  while (!pending.empty()) {
    auto [x, y] = pending.back();
    pending.pop_back();
    // This must come before the type test: nlohmann gives 1 and 1.0 different types, yet they are
    // equal by value.
    if (x->is_number() && y->is_number()) {
      if (*x != *y) return false;
      continue;
    }
    if (x->type() != y->type()) return false;
    if (x->is_array()) {
      if (x->size() != y->size()) return false;
      for (std::size_t i = 0; i < x->size(); ++i) pending.emplace_back(&(*x)[i], &(*y)[i]);
    } else if (x->is_object()) {
      if (x->size() != y->size()) return false;
      // nlohmann::json keeps members sorted by key, so equal objects show the same key at each
      // position, and the size test above keeps iy in range.
      for (auto ix = x->begin(), iy = y->begin(); ix != x->end(); ++ix, ++iy) {
        if (ix.key() != iy.key()) return false;
        pending.emplace_back(&ix.value(), &iy.value());
      }
    } else if (*x != *y) {
      return false;
    }
  }
  return true;
}

// The results point into `root` and not into the local adapter, so they stay usable while `root`
// is alive and unchanged.
std::vector<const Json*> evaluate(const Query& query, const Json& root) {
  const ValueTree tree;
  return Evaluation<ValueTree>(tree, &root).run(query);
}

std::vector<json::Document::Index> evaluate(const Query& query, const json::Document& document,
                                            json::Document::Index root) {
  const DocumentTree tree{document};
  return Evaluation<DocumentTree>(tree, root).run(query);
}

}  // namespace scrivly::jsonpath
