#pragma once
// The parsed form of a JSONPath query.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace scrivly::jsonpath {

struct NameSelector {
  std::string name;
};
struct IndexSelector {
  std::int64_t index;
};
struct WildcardSelector {};
struct SliceSelector {
  std::optional<std::int64_t> start;
  std::optional<std::int64_t> end;
  std::optional<std::int64_t> step;
};

// A path inside a filter: from the current node (@) or the root ($), through names and indexes.
struct FilterPath {
  bool from_root = false;
  std::vector<std::variant<std::string, std::int64_t>> steps;
};
using FilterOperand = std::variant<FilterPath, nlohmann::json>;
enum class Comparison { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// Without a comparison, the test is that `left` (a path) selects something.
struct FilterSelector {
  FilterOperand left;
  std::optional<Comparison> comparison;
  FilterOperand right;
};

using Selector = std::variant<NameSelector, IndexSelector, WildcardSelector, SliceSelector, FilterSelector>;

struct Segment {
  bool descendants = false;  // ".." applies the selectors to the node and everything below it
  std::vector<Selector> selectors;
};

struct Query {
  std::vector<Segment> segments;
};

}  // namespace scrivly::jsonpath
