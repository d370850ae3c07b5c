/*
 * Turns a node and its subtree back into HTML text, or searches that text for a word without
 * building it. append_opening writes what precedes a node's children and reports whether children
 * and an end tag follow; the walk in append_inner_html relies on that answer and writes end tags
 * as it climbs out of elements. Output is appended to the caller's string, so the functions that
 * return a string only wrap the appending ones. The word search scans the flat node table by index
 * instead of following links.
 */
#include "platform/html/serialize.h"

#include <algorithm>
#include <array>

namespace scrivly::html {
namespace {

constexpr std::array<std::string_view, 17> kVoidElements = {
    "area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr",
    "img", "input", "keygen", "link", "meta", "param", "source", "track"};
constexpr std::string_view kWbr = "wbr";

// Elements whose text children are written as they are.
constexpr std::array<std::string_view, 7> kRawTextParents = {"style", "script", "xmp", "iframe",
                                                              "noembed", "noframes", "plaintext"};

template <std::size_t N>
bool is_one_of(std::string_view name, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// An SVG or MathML element that shares a void name, such as "link", still gets its end tag,
// because only the HTML namespace counts here.
bool is_void(const NodeRecord& r) {
  return r.kind == NodeKind::Element && r.ns == Namespace::Html &&
         (is_one_of(r.name, kVoidElements) || r.name == kWbr);
}

// Escapes "&", U+00A0, "<" and ">", and '"' in attribute values.
void append_escaped(std::string_view text, bool attribute_mode, std::string& out) {
  // Start of the stretch not yet copied, which goes out in one piece at the next replacement or at
  // the end. For "a<b" the loop appends "a" and "&lt;", moves this to 2, and the last append adds
  // "b".
  std::size_t plain_from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string_view replacement;
    std::size_t length = 1;
    switch (text[i]) {
      case '&': replacement = "&amp;"; break;
      case '<': replacement = "&lt;"; break;
      case '>': replacement = "&gt;"; break;
      case '"':
        if (attribute_mode) replacement = "&quot;";
        break;
      // A no-break space is the UTF-8 pair C2 A0. C2 also leads other characters, such as C2 A9,
      // so the next byte decides, and the bound keeps a C2 at the very end from reading past the
      // text.
      case '\xC2':
        if (i + 1 < text.size() && text[i + 1] == '\xA0') {
          replacement = "&nbsp;";
          length = 2;
        }
        break;
      default: break;
    }
    if (replacement.empty()) continue;
    out.append(text.substr(plain_from, i - plain_from));
    out.append(replacement);
    // The loop's own step covers one byte, so this skips 1 more for the no-break space and 0 for
    // the rest.
    i += length - 1;
    plain_from = i + 1;
  }
  out.append(text.substr(plain_from));
}

void append_attribute_name(const Attribute& attribute, std::string& out) {
  switch (attribute.ns) {
    case AttributeNamespace::Xml: out.append("xml:"); break;
    case AttributeNamespace::XLink: out.append("xlink:"); break;
    case AttributeNamespace::XmlNs:
      // The bare xmlns attribute is in this namespace too and would otherwise come out as
      // "xmlns:xmlns".
      if (attribute.name != "xmlns") out.append("xmlns:");
      break;
    case AttributeNamespace::None: break;
  }
  out.append(attribute.name);
}

void append_start_tag(Node element, std::string& out) {
  out.push_back('<');
  out.append(element.name());
  for (std::size_t i = 0, n = element.attribute_count(); i < n; ++i) {
    Attribute attribute = element.attribute(i);
    out.push_back(' ');
    append_attribute_name(attribute, out);
    out.append("=\"");
    append_escaped(attribute.value, true, out);
    out.push_back('"');
  }
  out.push_back('>');
}

void append_end_tag(Node element, std::string& out) {
  out.append("</");
  out.append(element.name());
  out.push_back('>');
}

bool is_raw_text_parent(Node parent) {
  return parent && parent.is_element() && parent.element_namespace() == Namespace::Html &&
         is_one_of(parent.name(), kRawTextParents);
}

// Writes what stands before a node's children: a start tag, a text, a comment.
// Tells whether the node's children and end tag follow.
bool append_opening(Node node, std::string& out) {
  switch (node.kind()) {
    case NodeKind::Element:
      append_start_tag(node, out);
      return !is_void(node.record());
    case NodeKind::Text:
      // The parent in the tree decides, so a script's text comes out raw even when it is
      // serialised on its own.
      if (is_raw_text_parent(node.parent())) out.append(node.text());
      else append_escaped(node.text(), false, out);
      return false;
    case NodeKind::Comment:
      out.append("<!--");
      out.append(node.text());
      out.append("-->");
      return false;
    // The document node has no markup of its own, but its children must still be written.
    case NodeKind::Document: return true;
  }
  return false;
}

}  // namespace

void append_inner_html(Node node, std::string& out) {
  if (is_void(node.record())) return;
  Node current = node.first_child();
  while (current) {
    // An element without children goes straight on to its end tag, since there would be nothing
    // below to climb back from.
    if (append_opening(current, out) && current.first_child()) {
      current = current.first_child();
      continue;
    }
    if (current.is_element() && !is_void(current.record())) append_end_tag(current, out);
    // Climb until a next sibling, closing the elements left behind.
    while (current && !current.next_sibling()) {
      current = current.parent();
      // Reaching the start node ends the walk before its end tag, which append_outer_html adds.
      // For the p in <p>a<b>c</b></p> the climb from "c" writes </b>, then stops at the p.
      if (current == node) return;
      // No void check is needed: append_opening answers false for void elements, so the walk never
      // went below one.
      if (current.is_element()) append_end_tag(current, out);
    }
    if (current) current = current.next_sibling();
  }
}

void append_outer_html(Node node, std::string& out) {
  bool has_content = append_opening(node, out);
  if (!has_content) return;
  append_inner_html(node, out);
  if (node.is_element()) append_end_tag(node, out);
}

bool outer_html_contains_word(Node node, std::string_view word) {
  auto holds = [word](std::string_view text) { return text.find(word) != std::string_view::npos; };
  const std::string terminated(word);  // for the attributes, held as C strings
  const Tree& tree = node.tree();
  std::string run;
  for (std::uint32_t i = node.index(), end = node.subtree_end(); i < end; ++i) {
    const Node n(&tree, i);
    switch (n.kind()) {
      case NodeKind::Element:
        if (holds(n.name()) || n.attribute_holds(terminated.c_str())) return true;
        break;
      case NodeKind::Text: {
        const Node previous = n.previous_sibling();
        // When the search starts at a text, its siblings are outside the outer HTML. The index
        // test then lets that text be searched even after another text, and below keeps later
        // siblings out of the run.
        if (previous && previous.is_text() && i != node.index()) break;  // searched with its run
        run.assign(n.text());
        for (Node next = n.next_sibling(); next && next.is_text() && i != node.index(); next = next.next_sibling())
          run.append(next.text());
        if (holds(run)) return true;
        break;
      }
      case NodeKind::Comment:
        if (holds(n.text())) return true;
        break;
      case NodeKind::Document: break;
    }
  }
  return false;
}

std::string outer_html(Node node) {
  std::string out;
  append_outer_html(node, out);
  return out;
}

std::string inner_html(Node node) {
  std::string out;
  append_inner_html(node, out);
  return out;
}

}  // namespace scrivly::html
