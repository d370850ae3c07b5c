/*
 * Parses HTML through gumbo and turns the result into a flat table of records that the Node
 * handles read. parse_text prepares the text (marks control characters, flattens deep nesting),
 * lets gumbo parse it, and has build_tree list the nodes in document order with their links as
 * indexes. view_of skips parsing: it copies an element's stretch of that table under wrapper
 * records and shifts the links. Records point back at gumbo's nodes for texts and attributes, so
 * the Parsed object behind a Document owns the arena holding them, while a view depends on its
 * source document.
 */
#include "platform/html/document.h"

#include <gumbo.h>

#include <array>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/html/control_marks.h"
#include "platform/html/depth_guard.h"
#include "platform/html/parse_arena.h"

namespace scrivly::html {
namespace {

void* allocate(void* arena, std::size_t size) { return static_cast<ParseArena*>(arena)->allocate(size); }
void deallocate(void* arena, void* p) { static_cast<ParseArena*>(arena)->release(p); }

GumboOptions make_options(bool fragment, ParseArena& arena) {
  GumboOptions options = kGumboDefaultOptions;
  // Every block of the parse comes from the document's arena and goes with it.
  options.allocator = allocate;
  options.deallocator = deallocate;
  options.userdata = &arena;
  options.max_errors = 0;  // parse errors are never read
  if (fragment) {
    options.fragment_context = GUMBO_TAG_BODY;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
  }
  return options;
}

// Null means a node that cannot have children; build_tree relies on this to tell leaves from
// elements that merely have none, which give an empty vector.
const GumboVector* children_of(const GumboNode* node) {
  switch (node->type) {
    case GUMBO_NODE_DOCUMENT: return &node->v.document.children;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: return &node->v.element.children;
    default: return nullptr;
  }
}

NodeKind kind_of(const GumboNode* node) {
  switch (node->type) {
    case GUMBO_NODE_DOCUMENT: return NodeKind::Document;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: return NodeKind::Element;
    case GUMBO_NODE_COMMENT: return NodeKind::Comment;
    default: return NodeKind::Text;  // text, whitespace, CDATA
  }
}

Namespace namespace_of(const GumboElement& element) {
  switch (element.tag_namespace) {
    case GUMBO_NAMESPACE_SVG: return Namespace::Svg;
    case GUMBO_NAMESPACE_MATHML: return Namespace::MathMl;
    default: return Namespace::Html;
  }
}

// The local name: gumbo's lower-case name for known tags, the lower-cased source name for
// others, with SVG's camel-case adjustments (foreignObject, clipPath) on SVG elements.
std::string_view element_name(const GumboElement& element, Tree& tree) {
  // Elements the parser adds by itself, such as a missing body, have no tag in the text, so their
  // source piece is empty and the name comes from the tag number.
  GumboStringPiece source = element.original_tag;
  bool has_source = source.length > 1 && source.data != nullptr && source.data[0] == '<';
  // Cuts the piece down from the whole tag to its name, "<My-Tag a=1>" to "My-Tag", which both the
  // SVG lookup and the copy below need.
  if (has_source) gumbo_tag_from_original_text(&source);
  if (element.tag_namespace == GUMBO_NAMESPACE_SVG && has_source) {
    if (const char* adjusted = gumbo_normalize_svg_tagname(&source)) return adjusted;
  }
  if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
  if (!has_source) return {};
  std::string name(source.data, source.length);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return tree.unknown_names.emplace_front(std::move(name));
}

// A node whose children are being added, with the running ends of its child list, so that linking
// the next child needs no search.
struct Frame {
  const GumboNode* node;
  std::uint32_t index;
  unsigned next_child = 0;
  std::uint32_t last_child = kNoNode;
  std::uint32_t last_element = kNoNode;
  std::uint32_t element_count = 0;
};

// Appends `node` to the table as the next child of the frame on top of `stack`.
std::uint32_t add_node(Tree& tree, const GumboNode* node, Frame* parent) {
  auto index = static_cast<std::uint32_t>(tree.nodes.size());
  NodeRecord& record = tree.nodes.emplace_back();
  record.gumbo = node;
  record.subtree_end = index + 1;  // widened by finish_node for nodes with children
  record.kind = kind_of(node);
  if (record.kind == NodeKind::Element) {
    record.ns = namespace_of(node->v.element);
    record.name = element_name(node->v.element, tree);
  }
  if (parent == nullptr) return index;
  record.parent = parent->index;
  record.previous_sibling = parent->last_child;
  record.previous_element = parent->last_element;
  if (parent->last_child == kNoNode) tree.nodes[parent->index].first_child = index;
  else tree.nodes[parent->last_child].next_sibling = index;
  parent->last_child = index;
  if (record.kind == NodeKind::Element) {
    record.element_index = ++parent->element_count;
    parent->last_element = index;
  }
  return index;
}

// Fills the links that are known only once all children of a node are in the table.
void finish_node(Tree& tree, const Frame& frame) {
  NodeRecord& record = tree.nodes[frame.index];
  record.last_child = frame.last_child;
  // The table is in document order and this runs before anything after the subtree is added, so
  // its size now is the index just past the last descendant.
  record.subtree_end = static_cast<std::uint32_t>(tree.nodes.size());
  std::uint32_t next_element = kNoNode;
  // Walks the children backwards, so that each one, text included, learns the nearest element
  // after it. For element, text, element the count is 2: the last gets 2 - 2 + 1 = 1 from the end,
  // the text points at it, and the first gets 2 - 1 + 1 = 2.
  for (std::uint32_t child = frame.last_child; child != kNoNode; child = tree.nodes[child].previous_sibling) {
    NodeRecord& c = tree.nodes[child];
    c.next_element = next_element;
    if (c.kind == NodeKind::Element) {
      c.element_index_from_end = frame.element_count - c.element_index + 1;
      next_element = child;
    }
  }
}

// Turns the control marks in every parsed string back into the characters they stand for.
void unmark_tree(const Tree& tree) {
  for (const NodeRecord& record : tree.nodes) {
    auto* node = const_cast<GumboNode*>(record.gumbo);
    if (record.kind == NodeKind::Text || record.kind == NodeKind::Comment) {
      unmark_controls(const_cast<char*>(node->v.text.text));
    } else if (record.kind == NodeKind::Element) {
      const GumboVector& attributes = node->v.element.attributes;
      for (unsigned i = 0; i < attributes.length; ++i) {
        auto* attribute = static_cast<GumboAttribute*>(attributes.data[i]);
        unmark_controls(const_cast<char*>(attribute->name));
        unmark_controls(const_cast<char*>(attribute->value));
      }
    }
  }
}

void build_tree(const GumboOutput& output, Tree& tree) {
  std::vector<Frame> stack;
  stack.push_back(Frame{output.document, add_node(tree, output.document, nullptr)});
  while (!stack.empty()) {
    // `top` refers into the stack and may dangle once a frame is pushed, which is why the push
    // comes last.
    Frame& top = stack.back();
    const GumboVector* children = children_of(top.node);
    if (children == nullptr || top.next_child >= children->length) {
      finish_node(tree, top);
      stack.pop_back();
      continue;
    }
    const auto* child = static_cast<const GumboNode*>(children->data[top.next_child++]);
    std::uint32_t index = add_node(tree, child, &top);
    if (child == output.root) tree.root = index;
    // Leaves get no frame: add_node already left their record complete, with subtree_end at index
    // + 1.
    if (children_of(child) != nullptr) stack.push_back(Frame{child, index});
  }
}

}  // namespace

// Stays at one heap address while its Document moves: options.userdata, the Document's tree
// pointer and the wrapper pointers in a view's records all hold addresses inside it, hence no
// copying.
struct Document::Parsed {
  ParseArena arena;  // the memory of `output`, freed with it
  GumboOptions options{};
  GumboOutput* output = nullptr;  // null for a reparsed_element view
  Tree tree;
  std::array<GumboNode, 3> wrappers{};  // a view's html, head and body: elements without attributes

  Parsed() = default;
  Parsed(const Parsed&) = delete;
  Parsed& operator=(const Parsed&) = delete;
};

Document::Document(std::unique_ptr<Parsed> parsed) : parsed_(std::move(parsed)), tree_(&parsed_->tree) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

std::unique_ptr<Document::Parsed> Document::parse_text(std::string_view html, bool fragment,
                                                      const ParseOptions& options) {
  auto parsed = std::make_unique<Parsed>();
  parsed->options = make_options(fragment, parsed->arena);
  // Both this string and the flattened one must live until build_tree is done: gumbo's tag pieces
  // point into the parsed text, and element_name reads them.
  const std::optional<std::string> marked = mark_controls(html);
  std::string_view input = marked ? std::string_view(*marked) : html;
  const std::optional<std::string> flattened = flatten_deep_nesting(input, options.max_depth);
  if (flattened) input = *flattened;
  parsed->output = gumbo_parse_with_options(&parsed->options, input.data(), input.size());
  if (parsed->output == nullptr) throw std::bad_alloc();
  build_tree(*parsed->output, parsed->tree);
  // Only marked input is turned back: text with plane-16 code points of its own was parsed
  // unmarked, and unmarking could turn some of those into control characters.
  if (marked) unmark_tree(parsed->tree);
  // A fragment has no doctype of its own (gumbo leaves its mode unset): never quirks.
  parsed->tree.quirks =
      !fragment && parsed->output->document->v.document.doc_type_quirks_mode == GUMBO_DOCTYPE_QUIRKS;
  return parsed;
}

Document Document::parse(std::string_view html, const ParseOptions& options) {
  return Document(parse_text(html, false, options));
}

Document Document::parse_fragment(std::string_view html, const ParseOptions& options) {
  return Document(parse_text(html, true, options));
}

// A view of `element`'s subtree under wrapper elements (html, or html with head and body),
// reading everything else from the element's own tree.
Document Document::view_of(Node element, bool as_document) {
  auto parsed = std::make_unique<Parsed>();
  constexpr std::array<GumboTag, 3> kTags = {GUMBO_TAG_HTML, GUMBO_TAG_HEAD, GUMBO_TAG_BODY};
  constexpr std::array<std::string_view, 3> kNames = {"html", "head", "body"};
  for (std::size_t i = 0; i < kTags.size(); ++i) {
    parsed->wrappers[i].type = GUMBO_NODE_ELEMENT;
    parsed->wrappers[i].v.element.tag = kTags[i];
    parsed->wrappers[i].v.element.tag_namespace = GUMBO_NAMESPACE_HTML;
  }
  // The copy is the stretch from the element up to its subtree_end. For indexes 10 to 13 viewed as
  // a document that is 3 records, placed from index 4 after document, html, head and body, 7 in
  // all; a fragment has only document and html before it, so the copy starts at 2 and the size is
  // 5.
  const std::uint32_t first = element.index();
  const std::uint32_t copied = element.subtree_end() - first;
  const std::uint32_t at = as_document ? 4 : 2;  // where the copy starts
  const std::uint32_t size = at + copied;
  std::vector<NodeRecord>& nodes = parsed->tree.nodes;
  nodes.resize(at);
  // Fills one wrapper record and returns a pointer into `nodes`, good only until the insert below,
  // which may move the table.
  auto wrapper = [&](std::uint32_t index, std::size_t which, std::uint32_t parent, std::uint32_t end) {
    NodeRecord& r = nodes[index];
    r.gumbo = &parsed->wrappers[which];
    r.name = kNames[which];
    r.parent = parent;
    r.subtree_end = end;
    r.element_index = r.element_index_from_end = 1;
    return &r;
  };
  nodes[0].kind = NodeKind::Document;
  nodes[0].first_child = nodes[0].last_child = 1;
  nodes[0].subtree_end = size;
  NodeRecord* html = wrapper(1, 0, 0, size);
  if (as_document) {
    NodeRecord* head = wrapper(2, 1, 1, 3);
    NodeRecord* body = wrapper(3, 2, 1, size);
    html->first_child = 2;
    html->last_child = 3;
    head->next_sibling = head->next_element = 3;
    head->element_index_from_end = 2;
    body->previous_sibling = body->previous_element = 2;
    body->element_index = 2;
    body->first_child = body->last_child = at;
  } else {
    html->first_child = html->last_child = at;
  }
  const std::vector<NodeRecord>& source = element.tree().nodes;
  nodes.insert(nodes.end(), source.begin() + first, source.begin() + first + copied);
  for (std::uint32_t i = at; i < size; ++i) {
    NodeRecord& r = nodes[i];
    for (std::uint32_t* link : {&r.parent, &r.first_child, &r.last_child, &r.previous_sibling, &r.next_sibling,
                                &r.previous_element, &r.next_element, &r.subtree_end}) {
      // Moves a link from the source table to the copy: with first 10 and at 4, link 12 becomes 6.
      // The element's own parent and siblings lie outside the stretch, so their shifted values
      // mean nothing and are overwritten after the loop.
      if (*link != kNoNode) *link = *link - first + at;
    }
  }
  NodeRecord& root = nodes[at];
  root.parent = at - 1;
  root.previous_sibling = root.next_sibling = root.previous_element = root.next_element = kNoNode;
  root.element_index = root.element_index_from_end = 1;
  parsed->tree.root = 1;
  parsed->tree.quirks = as_document;  // a text without a doctype parses in quirks mode; a fragment never
  return Document(std::move(parsed));
}

Document Document::reparsed_element(Node element) { return view_of(element, true); }

Document Document::reparsed_fragment(Node element) { return view_of(element, false); }

std::string_view Node::text() const {
  const NodeRecord& r = record();
  if (r.kind != NodeKind::Text && r.kind != NodeKind::Comment) return {};
  return r.gumbo->v.text.text;
}

std::size_t Node::attribute_count() const {
  const NodeRecord& r = record();
  // Other kinds report 0, which keeps attr() and attribute_holds() from reading the element part
  // of a text or comment node.
  return r.kind == NodeKind::Element ? r.gumbo->v.element.attributes.length : 0;
}

Attribute Node::attribute(std::size_t i) const {
  // The caller keeps `i` below attribute_count(), which also rules out nodes that are not
  // elements.
  const auto* a = static_cast<const GumboAttribute*>(record().gumbo->v.element.attributes.data[i]);
  AttributeNamespace ns = AttributeNamespace::None;
  switch (a->attr_namespace) {
    case GUMBO_ATTR_NAMESPACE_XLINK: ns = AttributeNamespace::XLink; break;
    case GUMBO_ATTR_NAMESPACE_XML: ns = AttributeNamespace::Xml; break;
    case GUMBO_ATTR_NAMESPACE_XMLNS: ns = AttributeNamespace::XmlNs; break;
    default: break;
  }
  return Attribute{a->name, a->value, ns};
}

std::optional<std::string_view> Node::attr(std::string_view name) const {
  // strncmp stops at a NUL, so "id" followed by a NUL and more would match an attribute "id", and
  // the check at name.size() would then read beyond that string.
  if (name.find('\0') != std::string_view::npos) return std::nullopt;  // no attribute name holds NUL
  std::size_t count = attribute_count();
  for (std::size_t i = 0; i < count; ++i) {
    // Equal leading characters are not enough: for "id", a stored "idx" passes strncmp but has 'x'
    // at position 2, where a full match has its NUL.
    const auto* a = static_cast<const GumboAttribute*>(record().gumbo->v.element.attributes.data[i]);
    // gumbo's names end in NUL: compare without measuring them first.
    if (std::strncmp(a->name, name.data(), name.size()) == 0 && a->name[name.size()] == '\0') {
      return std::string_view(a->value);
    }
  }
  return std::nullopt;
}

bool Node::attribute_holds(const char* word) const {
  for (std::size_t i = 0, count = attribute_count(); i < count; ++i) {
    const auto* a = static_cast<const GumboAttribute*>(record().gumbo->v.element.attributes.data[i]);
    // Case-sensitive substring tests, name and value apart: "ref" is found in href, but a word
    // running across both is not. An empty word matches as soon as there is an attribute.
    if (std::strstr(a->name, word) || std::strstr(a->value, word)) return true;
  }
  return false;
}

Node Node::first_element_child() const {
  Node child = first_child();
  // One step is enough: finish_node gives text and comment children too the link to the next
  // element. A null result means the node has no element child.
  if (child && !child.is_element()) child = child.next_element_sibling();
  return child;
}

}  // namespace scrivly::html
