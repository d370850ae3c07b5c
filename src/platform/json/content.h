#pragma once
// A JSON value held in memory as the reader met it: object members keep their order and their
// repeats. Records that must look at a whole value before deciding how to read it (tagged and
// untagged unions, records with inline members) buffer it as Content.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace scrivly::json {

struct Content {
  enum class Kind { Null, Bool, Unsigned, Signed, Float, String, Array, Object };

  Kind kind = Kind::Null;
  bool boolean = false;
  std::uint64_t unsigned_value = 0;
  std::int64_t signed_value = 0;
  double float_value = 0;
  std::string text;
  std::vector<Content> items;                             // Array
  std::vector<std::pair<std::string, Content>> members;  // Object

  // Defaulted below the class: clang would otherwise look into the members' pair type while
  // Content is still incomplete.
  Content();

  static Content null() { return Content{}; }
  static Content array() { Content c; c.kind = Kind::Array; return c; }
  static Content object() { Content c; c.kind = Kind::Object; return c; }
};

inline Content::Content() = default;

}  // namespace scrivly::json
