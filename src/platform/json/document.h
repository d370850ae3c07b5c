#pragma once
// A JSON text read once into a flat table of nodes, a node before its children, with every
// string decoded into one buffer: reading it allocates per document, not per value. Rules that
// take a few values out of a large answer read them here without building a tree.
//
// Node i of an array or object is followed by its children; the child after child c starts at
// end(c). An object's children are its members in text order, each a key (a string node)
// followed by its value, repeats included; members() gives them as a parsed value holds them:
// in the byte order of their keys, of a repeated key the last one.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/error.h"

namespace scrivly::json {

class Document {
 public:
  using Index = std::uint32_t;
  static constexpr Index kNone = UINT32_MAX;
  enum class Kind : std::uint8_t { Null, Bool, Unsigned, Signed, Float, String, Array, Object };

  // The text as parse_value reads it: the same checks, limits and errors.
  static Result<Document> parse(std::string_view text);
  // The document of a parsed value nested no deeper than the reader allows (its objects' members
  // in key order).
  static Document from_value(const nlohmann::json& value);

  Index root() const { return 0; }
  Kind kind(Index i) const { return nodes_[i].kind; }
  bool is_structured(Index i) const { return kind(i) == Kind::Array || kind(i) == Kind::Object; }
  bool boolean(Index i) const { return nodes_[i].payload != 0; }
  std::uint64_t unsigned_value(Index i) const { return nodes_[i].payload; }
  std::int64_t signed_value(Index i) const;
  double float_value(Index i) const;
  std::string_view string(Index i) const { return std::string_view(strings_).substr(nodes_[i].payload, nodes_[i].size); }
  // Elements of an array, members of an object (repeats counted).
  std::size_t size(Index i) const { return is_structured(i) ? nodes_[i].size : 0; }
  // One past the last node of i's subtree.
  Index end(Index i) const { return is_structured(i) ? static_cast<Index>(nodes_[i].payload) : i + 1; }

  // The elements of an array in order.
  std::vector<Index> elements(Index array) const;
  // An array's element at `position` (0-based), or kNone.
  Index element(Index array, std::size_t position) const;
  // The value of an object's member `key` (of a repeated key the last), or kNone.
  Index find(Index object, std::string_view key) const;
  // An object's (key, value) nodes in the byte order of the keys, a repeated key once, with its
  // last value.
  std::vector<std::pair<Index, Index>> members(Index object) const;
  // The values of members() for an object, the elements for an array, nothing otherwise.
  std::vector<Index> children(Index i) const;

  // Node i as a parsed value.
  nlohmann::json to_value(Index i) const;

 private:
  friend class DocumentBuilder;

  struct Node {
    std::uint64_t payload = 0;  // bool, number bits, string offset, or the subtree's end
    std::uint32_t size = 0;     // string length, or the count of elements or members
    Kind kind = Kind::Null;
  };

  std::vector<Node> nodes_;
  std::string strings_;
};

// A node of a document that its holders share.
struct DocumentNode {
  std::shared_ptr<const Document> document;
  Document::Index index = 0;

  explicit operator bool() const { return document != nullptr; }
};

// How the readers fill a document: nodes in text order, containers closed when they end.
class DocumentBuilder {
 public:
  explicit DocumentBuilder(std::size_t text_size);

  void add_null() { add(Document::Kind::Null, 0); }
  void add_bool(bool value) { add(Document::Kind::Bool, value ? 1 : 0); }
  void add_unsigned(std::uint64_t value) { add(Document::Kind::Unsigned, value); }
  void add_signed(std::int64_t value);
  void add_float(double value);
  // A string whose decoded bytes follow those of the earlier strings in `strings()`, from `start`.
  void add_string_from(std::size_t start);
  void add_string(std::string_view text);
  std::string& strings() { return document_.strings_; }
  // Opens an array or object as the next node; `close` ends the last one opened.
  void open(Document::Kind kind);
  void close();
  // One more element or member in the container opened last.
  void count() { ++document_.nodes_[open_.back()].size; }

  Document take() && { return std::move(document_); }

 private:
  void add(Document::Kind kind, std::uint64_t payload);

  Document document_;
  std::vector<Document::Index> open_;
};

}  // namespace scrivly::json
