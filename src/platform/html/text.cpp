/*
 * Gathers the text of a subtree by scanning its index range in the node table, without recursion.
 * The range starts at the node itself, so a text node yields its own data and a subtree without
 * text yields nothing.
 */
#include "platform/html/text.h"

namespace scrivly::html {

void append_text_content(Node node, std::string& out) {
  const Tree& tree = node.tree();
  // A node's subtree is the index range that follows it.
  for (std::uint32_t i = node.index(), end = node.subtree_end(); i < end; ++i) {
    Node n(&tree, i);
    if (n.is_text()) out.append(n.text());
  }
}

std::string text_content(Node node) {
  std::string out;
  append_text_content(node, out);
  return out;
}

std::vector<Node> text_nodes(Node node) {
  std::vector<Node> nodes;
  const Tree& tree = node.tree();
  for (std::uint32_t i = node.index(), end = node.subtree_end(); i < end; ++i) {
    Node n(&tree, i);
    if (n.is_text()) nodes.push_back(n);
  }
  return nodes;
}

}  // namespace scrivly::html
