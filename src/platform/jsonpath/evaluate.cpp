#include "platform/jsonpath/evaluate.h"

#include "platform/jsonpath/jsonpath.h"

#include <algorithm>
#include <utility>

namespace scrivly::jsonpath {
namespace {

using Json = nlohmann::json;
using Nodes = std::vector<const Json*>;

// i counted from the end when negative; nothing when outside the array.
const Json* element_at(const Json& array, std::int64_t index) {
  auto size = static_cast<std::int64_t>(array.size());
  std::int64_t position = index < 0 ? size + index : index;
  if (position < 0 || position >= size) return nullptr;
  return &array[static_cast<std::size_t>(position)];
}

void select_slice(const Json& array, const SliceSelector& slice, Nodes& out) {
  auto size = static_cast<std::int64_t>(array.size());
  std::int64_t step = slice.step.value_or(1);
  if (step == 0) return;
  auto normalize = [size](std::int64_t i) { return i >= 0 ? i : size + i; };  // cannot overflow
  auto clamp = [](std::int64_t i, std::int64_t low, std::int64_t high) { return i < low ? low : (i > high ? high : i); };
  if (step > 0) {
    std::int64_t lower = clamp(normalize(slice.start.value_or(0)), 0, size);
    std::int64_t upper = slice.end ? clamp(normalize(*slice.end), 0, size) : size;
    for (std::int64_t i = lower; i < upper; i = upper - i > step ? i + step : upper) {
      out.push_back(&array[static_cast<std::size_t>(i)]);
    }
  } else {
    std::int64_t upper = slice.start ? clamp(normalize(*slice.start), -1, size - 1) : size - 1;
    std::int64_t lower = slice.end ? clamp(normalize(*slice.end), -1, size - 1) : -1;
    for (std::int64_t i = upper; i > lower; i = i + step > lower ? i + step : lower) {
      out.push_back(&array[static_cast<std::size_t>(i)]);
    }
  }
}

const Json* resolve_path(const FilterPath& path, const Json& current, const Json& root) {
  const Json* node = path.from_root ? &root : &current;
  for (const auto& step : path.steps) {
    if (const auto* name = std::get_if<std::string>(&step)) {
      if (!node->is_object()) return nullptr;
      auto it = node->find(*name);
      if (it == node->end()) return nullptr;
      node = &*it;
    } else {
      if (!node->is_array()) return nullptr;
      node = element_at(*node, std::get<std::int64_t>(step));
      if (!node) return nullptr;
    }
  }
  return node;
}

const Json* resolve(const FilterOperand& operand, const Json& current, const Json& root) {
  if (const auto* path = std::get_if<FilterPath>(&operand)) return resolve_path(*path, current, root);
  return &std::get<Json>(operand);
}

// Missing values equal only each other.
bool equal(const Json* a, const Json* b) {
  if (!a || !b) return a == b;
  return json_equal(*a, *b);
}

bool less(const Json* a, const Json* b) {
  if (!a || !b) return false;
  if (a->is_number() && b->is_number()) return *a < *b;
  if (a->is_string() && b->is_string()) return a->get_ref<const std::string&>() < b->get_ref<const std::string&>();
  return false;
}

bool passes(const FilterSelector& filter, const Json& current, const Json& root) {
  const Json* left = resolve(filter.left, current, root);
  if (!filter.comparison) return left != nullptr;
  const Json* right = resolve(filter.right, current, root);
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

void apply(const Selector& selector, const Json& node, const Json& root, Nodes& out) {
  std::visit(
      [&](const auto& s) {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, NameSelector>) {
          if (!node.is_object()) return;
          auto it = node.find(s.name);
          if (it != node.end()) out.push_back(&*it);
        } else if constexpr (std::is_same_v<S, IndexSelector>) {
          if (!node.is_array()) return;
          if (const Json* element = element_at(node, s.index)) out.push_back(element);
        } else if constexpr (std::is_same_v<S, WildcardSelector>) {
          if (!node.is_structured()) return;
          for (const Json& child : node) out.push_back(&child);
        } else if constexpr (std::is_same_v<S, SliceSelector>) {
          if (node.is_array()) select_slice(node, s, out);
        } else {
          if (!node.is_structured()) return;
          for (const Json& child : node) {
            if (passes(s, child, root)) out.push_back(&child);
          }
        }
      },
      selector);
}

void apply_all(const Segment& segment, const Json& node, const Json& root, Nodes& out) {
  for (const Selector& selector : segment.selectors) apply(selector, node, root, out);
}

// The node and everything below it, a node before its children, children in order.
void apply_to_descendants(const Segment& segment, const Json& start, const Json& root, Nodes& out) {
  Nodes stack{&start};
  while (!stack.empty()) {
    const Json* node = stack.back();
    stack.pop_back();
    apply_all(segment, *node, root, out);
    if (!node->is_structured()) continue;
    std::size_t first_child = stack.size();
    for (const Json& child : *node) stack.push_back(&child);
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first_child), stack.end());
  }
}

}  // namespace

bool json_equal(const Json& a, const Json& b) {
  std::vector<std::pair<const Json*, const Json*>> pending{{&a, &b}};
  while (!pending.empty()) {
    auto [x, y] = pending.back();
    pending.pop_back();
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

std::vector<const Json*> evaluate(const Query& query, const Json& root) {
  Nodes nodes{&root};
  for (const Segment& segment : query.segments) {
    Nodes next;
    for (const Json* node : nodes) {
      if (segment.descendants) {
        apply_to_descendants(segment, *node, root, next);
      } else {
        apply_all(segment, *node, root, next);
      }
      if (next.size() > kMaxSelectedValues) return {};
    }
    nodes = std::move(next);
    if (nodes.empty()) break;
  }
  return nodes;
}

}  // namespace scrivly::jsonpath
