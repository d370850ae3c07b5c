#include "platform/html/reparse_check.h"

#include <gumbo.h>

#include <optional>
#include <vector>

namespace scrivly::html {
namespace {

enum class Role : std::uint8_t {
  Phrase,    // any content, closes nothing
  Block,     // its start tag closes an open p
  Heading,   // a block that also closes a heading it stands right inside
  ListItem,  // li: a block that closes an open li
  DefinitionItem,  // dd, dt: blocks that close an open dd or dt
  List,      // ul, ol: blocks that end the reach of li
  DefinitionList,  // dl: a block that ends the reach of dd and dt
  Paragraph,
  Link,
  Unsafe,
};

Role role_of(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_UNKNOWN:  // custom elements: ordinary elements to the parser
    case GUMBO_TAG_ABBR: case GUMBO_TAG_B: case GUMBO_TAG_BDI: case GUMBO_TAG_BDO: case GUMBO_TAG_BIG:
    case GUMBO_TAG_BR: case GUMBO_TAG_CITE: case GUMBO_TAG_CODE: case GUMBO_TAG_DATA: case GUMBO_TAG_DEL:
    case GUMBO_TAG_DFN: case GUMBO_TAG_EM: case GUMBO_TAG_FONT: case GUMBO_TAG_I: case GUMBO_TAG_IMG:
    case GUMBO_TAG_INS: case GUMBO_TAG_KBD: case GUMBO_TAG_LABEL: case GUMBO_TAG_MARK: case GUMBO_TAG_Q:
    case GUMBO_TAG_S: case GUMBO_TAG_SAMP: case GUMBO_TAG_SMALL: case GUMBO_TAG_SPAN: case GUMBO_TAG_STRIKE:
    case GUMBO_TAG_STRONG: case GUMBO_TAG_SUB: case GUMBO_TAG_SUP: case GUMBO_TAG_TIME: case GUMBO_TAG_TT:
    case GUMBO_TAG_U: case GUMBO_TAG_VAR: case GUMBO_TAG_WBR:
      return Role::Phrase;
    case GUMBO_TAG_ADDRESS: case GUMBO_TAG_ARTICLE: case GUMBO_TAG_ASIDE: case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_CENTER: case GUMBO_TAG_DIV: case GUMBO_TAG_FIGCAPTION: case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER: case GUMBO_TAG_HEADER: case GUMBO_TAG_HR: case GUMBO_TAG_MAIN: case GUMBO_TAG_NAV:
    case GUMBO_TAG_SECTION:
      return Role::Block;
    case GUMBO_TAG_H1: case GUMBO_TAG_H2: case GUMBO_TAG_H3: case GUMBO_TAG_H4: case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
      return Role::Heading;
    case GUMBO_TAG_LI: return Role::ListItem;
    case GUMBO_TAG_DD: case GUMBO_TAG_DT: return Role::DefinitionItem;
    case GUMBO_TAG_UL: case GUMBO_TAG_OL: return Role::List;
    case GUMBO_TAG_DL: return Role::DefinitionList;
    case GUMBO_TAG_P: return Role::Paragraph;
    case GUMBO_TAG_A: return Role::Link;
    default: return Role::Unsafe;
  }
}

// What the open elements above a node mean to the parser, inside the subtree.
struct Context {
  bool in_link = false;
  bool in_paragraph = false;
  bool in_list_item = false;        // an li open with no ul or ol after it
  bool in_definition_item = false;  // a dd or dt open with no dl after it
  bool parent_is_heading = false;
};

bool comment_reparses(std::string_view data) { return data.find_first_of("-<>") == std::string_view::npos; }

bool text_reparses(std::string_view data) {
  return data.find('\r') == std::string_view::npos && data.find('\0') == std::string_view::npos;
}

// The context below `element`, or nothing when the parser would not keep it where it is.
std::optional<Context> enter(const Context& above, const NodeRecord& element) {
  if (element.ns != Namespace::Html) return std::nullopt;
  const Role role = role_of(element.gumbo->v.element.tag);
  const bool block = role != Role::Phrase && role != Role::Link && role != Role::Unsafe;
  if (role == Role::Unsafe) return std::nullopt;
  if (block && above.in_paragraph) return std::nullopt;
  if (role == Role::Link && above.in_link) return std::nullopt;
  if (role == Role::ListItem && above.in_list_item) return std::nullopt;
  if (role == Role::DefinitionItem && above.in_definition_item) return std::nullopt;
  if (role == Role::Heading && above.parent_is_heading) return std::nullopt;
  Context below = above;
  below.in_link = above.in_link || role == Role::Link;
  below.in_paragraph = above.in_paragraph || role == Role::Paragraph;
  if (role == Role::ListItem) below.in_list_item = true;
  if (role == Role::List) below.in_list_item = false;
  if (role == Role::DefinitionItem) below.in_definition_item = true;
  if (role == Role::DefinitionList) below.in_definition_item = false;
  below.parent_is_heading = role == Role::Heading;
  return below;
}

}  // namespace

bool reparses_unchanged(Node element) {
  if (!element.is_element()) return false;
  const Tree& tree = element.tree();
  struct Open {
    std::uint32_t subtree_end;
    Context below;
  };
  std::vector<Open> open;
  for (std::uint32_t i = element.index(), end = element.subtree_end(); i < end; ++i) {
    while (!open.empty() && open.back().subtree_end <= i) open.pop_back();
    const Context above = open.empty() ? Context{} : open.back().below;
    const NodeRecord& r = tree.nodes[i];
    switch (r.kind) {
      case NodeKind::Element: {
        const std::optional<Context> below = enter(above, r);
        if (!below) return false;
        open.push_back(Open{r.subtree_end, *below});
        break;
      }
      case NodeKind::Text:
        if (!text_reparses(Node(&tree, i).text())) return false;
        break;
      case NodeKind::Comment:
        if (!comment_reparses(Node(&tree, i).text())) return false;
        break;
      case NodeKind::Document: return false;
    }
  }
  return true;
}

}  // namespace scrivly::html
