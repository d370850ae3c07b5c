/*
 * Fills and walks a flat table of JSON nodes in which position alone carries the structure.
 * DocumentBuilder appends a container's node, then its descendants, and writes the container's end
 * into it on closing. The lookups rely on that end to hop from one child to the next without
 * entering nested values. They return plain indices, with kNone or an empty list when the node is
 * of the wrong kind, so an index means something only with the document it came from.
 */
#include "platform/json/document.h"

#include <algorithm>
#include <bit>

#include "platform/json/text_reader.h"

namespace scrivly::json {

Result<Document> Document::parse(std::string_view text) {
  TextReader reader(text);
  SCRIVLY_TRY_ASSIGN(Document document, reader.read_document());
  // A complete value is not enough: finish() must succeed too before the document is handed out.
  SCRIVLY_TRY(reader.finish());
  return document;
}

namespace {

// Values of a parsed value nest no deeper than the reader allows, so this recursion is bounded.
void add_value(DocumentBuilder& builder, const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::boolean: builder.add_bool(value.get<bool>()); return;
    case nlohmann::json::value_t::number_unsigned: builder.add_unsigned(value.get<std::uint64_t>()); return;
    case nlohmann::json::value_t::number_integer: builder.add_signed(value.get<std::int64_t>()); return;
    case nlohmann::json::value_t::number_float: builder.add_float(value.get<double>()); return;
    case nlohmann::json::value_t::string: builder.add_string(value.get_ref<const std::string&>()); return;
    case nlohmann::json::value_t::array:
      builder.open(Document::Kind::Array);
      for (const nlohmann::json& element : value) {
        // count() charges the container opened last. That is this array on every pass, because a
        // nested container is closed again before add_value returns.
        builder.count();
        add_value(builder, element);
      }
      builder.close();
      return;
    case nlohmann::json::value_t::object:
      builder.open(Document::Kind::Object);
      for (const auto& [key, member] : value.items()) {
        builder.count();
        builder.add_string(key);
        add_value(builder, member);
      }
      builder.close();
      return;
    // Null lands here, and so do nlohmann's binary and discarded kinds, for which there is no node
    // kind.
    default: builder.add_null(); return;
  }
}

}  // namespace

Document Document::from_value(const nlohmann::json& value) {
  DocumentBuilder builder(0);
  add_value(builder, value);
  return std::move(builder).take();
}

// The payload holds the bits unchanged, so -1 is stored as the largest 64-bit unsigned value and
// comes back as -1.
std::int64_t Document::signed_value(Index i) const { return std::bit_cast<std::int64_t>(nodes_[i].payload); }

double Document::float_value(Index i) const { return std::bit_cast<double>(nodes_[i].payload); }

std::vector<Document::Index> Document::elements(Index array) const {
  std::vector<Index> out;
  if (kind(array) != Kind::Array) return out;
  out.reserve(size(array));
  // For [1,[2,3],4] the nodes are 0 to 5 and end(0) is 6. The walk yields 1, 2 and 5: end(2) is 5,
  // which skips the inner elements.
  for (Index child = array + 1, last = end(array); child < last; child = end(child)) out.push_back(child);
  return out;
}

Document::Index Document::element(Index array, std::size_t position) const {
  if (kind(array) != Kind::Array || position >= size(array)) return kNone;
  Index child = array + 1;
  // Each step passes one whole sibling, so the cost grows with `position`; elements() suits a loop
  // over the entire array better.
  for (std::size_t k = 0; k < position; ++k) child = end(child);
  return child;
}

Document::Index Document::find(Index object, std::string_view key) const {
  if (kind(object) != Kind::Object) return kNone;
  Index found = kNone;
  // `child` stands on a key and child + 1 on its value, so the next key is at the value's end. The
  // scan does not stop at a match, since a later repeat must win: in {"a":1,"a":3} the result is
  // node 4, not 2.
  for (Index child = object + 1, last = end(object); child < last; child = end(child + 1)) {
    if (string(child) == key) found = child + 1;
  }
  return found;
}

std::vector<std::pair<Document::Index, Document::Index>> Document::members(Index object) const {
  std::vector<std::pair<Index, Index>> out;
  if (kind(object) != Kind::Object) return out;
  out.reserve(size(object));
  bool ordered = true;  // strictly increasing keys need no sorting
  for (Index child = object + 1, last = end(object); child < last; child = end(child + 1)) {
    // Equal neighbours clear the flag as well, so a repeated key cannot slip out through the early
    // return below.
    if (!out.empty() && !(string(out.back().first) < string(child))) ordered = false;
    out.emplace_back(child, child + 1);
  }
  if (ordered) return out;
  std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) { return string(a.first) < string(b.first); });
  // Of equal keys, kept in text order by the stable sort, the last stays.
  std::vector<std::pair<Index, Index>> kept;
  kept.reserve(out.size());
  for (std::size_t k = 0; k < out.size(); ++k) {
    // An entry is dropped when its successor has the same key. {"b":1,"a":2,"b":3} sorts to a, b
    // (1), b (3) and keeps a and the second b.
    if (k + 1 < out.size() && string(out[k].first) == string(out[k + 1].first)) continue;
    kept.push_back(out[k]);
  }
  return kept;
}

std::vector<Document::Index> Document::children(Index i) const {
  if (kind(i) == Kind::Array) return elements(i);
  std::vector<Index> out;
  // A scalar also comes this way and gets an empty list, because members() returns nothing for a
  // node that is not an object.
  for (const auto& member : members(i)) out.push_back(member.second);
  return out;
}

nlohmann::json Document::to_value(Index i) const {
  // Nesting is bounded by the reader's limit, so the recursion is too.
  switch (kind(i)) {
    case Kind::Null: return nullptr;
    case Kind::Bool: return boolean(i);
    case Kind::Unsigned: return unsigned_value(i);
    case Kind::Signed: return signed_value(i);
    case Kind::Float: return float_value(i);
    case Kind::String: return std::string(string(i));
    case Kind::Array: {
      nlohmann::json array = nlohmann::json::array();
      for (Index child = i + 1, last = end(i); child < last; child = end(child)) array.push_back(to_value(child));
      return array;
    }
    case Kind::Object: break;
  }
  nlohmann::json object = nlohmann::json::object();
  auto& members = object.get_ref<nlohmann::json::object_t&>();
  for (Index child = i + 1, last = end(i); child < last; child = end(child + 1)) {
    // Assigning over an earlier entry lets the last repeat win, in agreement with find() and
    // members().
    members.insert_or_assign(std::string(string(child)), to_value(child + 1));
  }
  return object;
}

DocumentBuilder::DocumentBuilder(std::size_t text_size) {
  // Decoding escapes does not lengthen a string, so the text's size is room enough for all of
  // them. The node count below is only an estimate, one per 32 bytes of text, and the table grows
  // past it when needed.
  document_.strings_.reserve(text_size);
  document_.nodes_.reserve(text_size / 32 + 1);
}

void DocumentBuilder::add(Document::Kind kind, std::uint64_t payload) {
  Document::Node& node = document_.nodes_.emplace_back();
  node.kind = kind;
  node.payload = payload;
}

void DocumentBuilder::add_signed(std::int64_t value) { add(Document::Kind::Signed, std::bit_cast<std::uint64_t>(value)); }

void DocumentBuilder::add_float(double value) { add(Document::Kind::Float, std::bit_cast<std::uint64_t>(value)); }

void DocumentBuilder::add_string_from(std::size_t start) {
  // The length is taken as everything from `start` to the buffer's end, so the node must be added
  // before another string's bytes follow. With 5 bytes already present and "abc" appended, `start`
  // is 5 and the size 3.
  add(Document::Kind::String, start);
  document_.nodes_.back().size = static_cast<std::uint32_t>(document_.strings_.size() - start);
}

void DocumentBuilder::add_string(std::string_view text) {
  const std::size_t start = document_.strings_.size();
  document_.strings_.append(text);
  add_string_from(start);
}

void DocumentBuilder::open(Document::Kind kind) {
  // The index is taken before add(), while the table's size still equals the new node's position.
  // An index stays valid when the table reallocates; a pointer would not. Until close() the
  // payload is 0, so end() cannot be used on this node.
  open_.push_back(static_cast<Document::Index>(document_.nodes_.size()));
  add(kind, 0);
}

void DocumentBuilder::close() {
  // All descendants are in the table by now, so its size is one past the subtree: an empty
  // container at node 4 gets 5. Each call needs a matching open() before it.
  document_.nodes_[open_.back()].payload = document_.nodes_.size();
  open_.pop_back();
}

}  // namespace scrivly::json
