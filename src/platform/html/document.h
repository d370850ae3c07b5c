#pragma once
// A parsed HTML document or body-context fragment (over gumbo) and cheap handles to its nodes.
//
//   Document doc = Document::parse(page);
//   for (Node child = doc.root().first_child(); child; child = child.next_sibling()) ...
//
// A Node is a non-owning handle, valid while its Document lives (moving the Document keeps
// handles valid). Parsing never fails: malformed input gives a tree as the HTML standard's
// parser builds it. Control characters in the input stay in texts and attribute values as they
// came (gumbo alone would replace them; see control_marks.h).
//
// Depth: gumbo's tree builder costs time proportional to the nesting depth for every tag, so
// input nested deeper than ParseOptions::max_depth is flattened before parsing: start tags
// that would open an element beyond that depth (and their end tags) are dropped, keeping
// their content. A document's memory is freed at once, never by walking its tree. Nothing here
// recurses on depth.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/html/tree.h"

namespace scrivly::html {

enum class AttributeNamespace : std::uint8_t { None, XLink, Xml, XmlNs };

struct Attribute {
  std::string_view name;  // local name as gumbo stores it (lower case in HTML)
  std::string_view value;
  AttributeNamespace ns = AttributeNamespace::None;
};

class Node {
 public:
  Node() = default;
  Node(const Tree* tree, std::uint32_t index) : tree_(tree), index_(index) {}

  explicit operator bool() const { return tree_ != nullptr; }
  friend bool operator==(const Node& a, const Node& b) { return a.tree_ == b.tree_ && a.index_ == b.index_; }

  NodeKind kind() const { return record().kind; }
  bool is_element() const { return record().kind == NodeKind::Element; }
  bool is_text() const { return record().kind == NodeKind::Text; }
  bool is_comment() const { return record().kind == NodeKind::Comment; }

  // An element's local name: lower case for HTML elements, adjusted case for SVG (foreignObject).
  std::string_view name() const { return record().name; }
  Namespace element_namespace() const { return record().ns; }

  // The data of a text or comment node; empty for other nodes.
  std::string_view text() const;

  // The value of the attribute named exactly `name`; nullopt when the element has none.
  std::optional<std::string_view> attr(std::string_view name) const;
  std::size_t attribute_count() const;
  Attribute attribute(std::size_t i) const;
  // Whether the name or the value of an attribute holds the NUL-terminated `word`.
  bool attribute_holds(const char* word) const;

  Node parent() const { return at(record().parent); }
  Node first_child() const { return at(record().first_child); }
  Node last_child() const { return at(record().last_child); }
  Node next_sibling() const { return at(record().next_sibling); }
  Node previous_sibling() const { return at(record().previous_sibling); }
  Node next_element_sibling() const { return at(record().next_element); }
  Node previous_element_sibling() const { return at(record().previous_element); }
  Node first_element_child() const;

  // Position in document order; a node's descendants are exactly the indexes in
  // (index(), subtree_end()).
  std::uint32_t index() const { return index_; }
  std::uint32_t subtree_end() const { return record().subtree_end; }
  const Tree& tree() const { return *tree_; }
  const NodeRecord& record() const { return tree_->nodes[index_]; }

 private:
  Node at(std::uint32_t index) const { return index == kNoNode ? Node() : Node(tree_, index); }

  const Tree* tree_ = nullptr;
  std::uint32_t index_ = 0;
};

struct ParseOptions {
  std::size_t max_depth = 512;
};

class Document {
 public:
  // A whole document (html, head and body are always there).
  static Document parse(std::string_view html, const ParseOptions& options = {});
  // A fragment parsed in the context of a body element: root() is the html wrapper whose
  // children are the fragment's top-level nodes; html/head/body, table-part and frame tags are
  // ignored as in a body.
  static Document parse_fragment(std::string_view html, const ParseOptions& options = {});
  // The document that parsing outer_html(element) would give, for an element whose subtree
  // reparses_unchanged (element_view.h): document, html, an empty head, body holding a copy of
  // the element's subtree; quirks mode, as for any text without a doctype. No parsing: the
  // nodes read names, texts and attributes from the element's document, which must outlive it.
  static Document reparsed_element(Node element);
  // Likewise the fragment that parsing outer_html(element) in a body gives: root() is the html
  // wrapper whose one child is a copy of the element's subtree.
  static Document reparsed_fragment(Node element);

  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;
  ~Document();

  Node document_node() const { return Node(tree_, 0); }
  Node root() const { return Node(tree_, tree_->root); }
  Node node(std::uint32_t index) const { return Node(tree_, index); }
  std::size_t node_count() const { return tree_->nodes.size(); }
  // Quirks mode (no or an old doctype): class and id selectors then ignore ASCII case.
  bool is_quirks() const { return tree_->quirks; }

 private:
  struct Parsed;
  explicit Document(std::unique_ptr<Parsed> parsed);
  static Document view_of(Node element, bool as_document);
  static std::unique_ptr<Parsed> parse_text(std::string_view html, bool fragment, const ParseOptions& options);

  std::unique_ptr<Parsed> parsed_;
  Tree* tree_ = nullptr;
};

}  // namespace scrivly::html
