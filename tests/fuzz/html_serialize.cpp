// HTML parse and serialise, as a document and as a body fragment. An input with a NUL byte is a
// repeated part (before it) and a tail (after it): the part repeated into a document of about
// kBuiltSize bytes, for very deep ("<div>") and very wide ("<p>x</p>") trees. The node table
// must be a well-formed pre-order tree, and serialising must not recurse on depth.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_check.h"
#include "platform/html/document.h"
#include "platform/html/serialize.h"

using namespace scrivly;

namespace {

constexpr std::size_t kBuiltSize = 50000;

std::string built_document(std::string_view part, std::string_view tail) {
  const std::size_t repeats = part.empty() ? 0 : std::max<std::size_t>(1, kBuiltSize / part.size());
  std::string out;
  out.reserve(part.size() * repeats + tail.size());
  for (std::size_t i = 0; i < repeats; ++i) out.append(part);
  out.append(tail);
  return out;
}

void check_tree(const html::Document& doc) {
  const html::Tree& tree = doc.document_node().tree();
  const auto size = static_cast<std::uint32_t>(tree.nodes.size());
  fuzz::check(size > 0 && tree.nodes[0].subtree_end == size, "the document node spans the table");
  for (std::uint32_t i = 0; i < size; ++i) {
    const html::NodeRecord& node = tree.nodes[i];
    fuzz::check(node.subtree_end > i && node.subtree_end <= size, "a subtree lies after its node");
    if (i > 0) {
      fuzz::check(node.parent < i, "a parent comes before its children");
      fuzz::check(node.subtree_end <= tree.nodes[node.parent].subtree_end, "a subtree lies inside its parent's");
    }
    if (node.first_child != html::kNoNode) {
      fuzz::check(node.first_child == i + 1, "the first child follows its parent");
      fuzz::check(tree.nodes[node.last_child].subtree_end == node.subtree_end, "the last child ends the subtree");
    }
    if (node.next_sibling != html::kNoNode) {
      fuzz::check(node.next_sibling == node.subtree_end, "the next sibling follows the subtree");
      fuzz::check(tree.nodes[node.next_sibling].previous_sibling == i, "sibling links agree");
    }
  }
}

void parse_and_serialise(std::string_view text) {
  const html::Document doc = html::Document::parse(text);
  check_tree(doc);
  const std::string whole = html::outer_html(doc.document_node());
  fuzz::check(whole == html::inner_html(doc.document_node()), "the document's outer and inner HTML agree");

  const html::Document fragment = html::Document::parse_fragment(text);
  check_tree(fragment);
  html::outer_html(fragment.root());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::as_text(data, size);
  if (input.find('\0') == std::string_view::npos) {
    parse_and_serialise(input);
    return 0;
  }
  const auto [part, tail] = fuzz::split_at_nul(input);
  parse_and_serialise(built_document(part, tail));
  return 0;
}
