#pragma once
// The flat node table behind a parsed document: every node of gumbo's tree once, in document
// order (pre-order), with its links as indexes. Everything that walks the tree uses these links
// in loops, never recursion, so the depth of a tree costs no stack.

#include <cstdint>
#include <forward_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct GumboInternalNode;
struct GumboInternalOutput;

namespace scrivly::html {

inline constexpr std::uint32_t kNoNode = UINT32_MAX;

enum class NodeKind : std::uint8_t { Document, Element, Text, Comment };

enum class Namespace : std::uint8_t { Html, Svg, MathMl };

struct NodeRecord {
  const GumboInternalNode* gumbo = nullptr;
  std::string_view name;  // an element's local name (lower case for HTML elements); else empty
  std::uint32_t parent = kNoNode;
  std::uint32_t first_child = kNoNode;
  std::uint32_t last_child = kNoNode;
  std::uint32_t previous_sibling = kNoNode;
  std::uint32_t next_sibling = kNoNode;
  std::uint32_t previous_element = kNoNode;  // nearest element sibling before this node
  std::uint32_t next_element = kNoNode;      // nearest element sibling after this node
  std::uint32_t subtree_end = 0;             // one past the last descendant's index
  std::uint32_t element_index = 0;           // 1-based position among element siblings
  std::uint32_t element_index_from_end = 0;  // 1-based position counted from the last one
  NodeKind kind = NodeKind::Element;
  Namespace ns = Namespace::Html;
};

// Position of an element among the element siblings of its own type (same name and namespace).
struct TypePosition {
  std::uint32_t from_start = 0;
  std::uint32_t from_end = 0;
};

class Tree {
 public:
  Tree() = default;
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  std::vector<NodeRecord> nodes;  // index 0 is the document node
  std::uint32_t root = kNoNode;   // the html element
  bool quirks = false;

  // Built on first use (only type-position selectors need it); safe from several threads.
  const std::vector<TypePosition>& type_positions() const;

  // Names of elements gumbo does not know, lower-cased; NodeRecord::name points into them. (A
  // list: it allocates nothing while empty, as in most trees and every element view.)
  std::forward_list<std::string> unknown_names;

 private:
  mutable std::once_flag type_positions_once_;
  mutable std::vector<TypePosition> type_positions_;
};

}  // namespace scrivly::html
