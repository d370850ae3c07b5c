#pragma once
// Reads a value held in memory: a parsed nlohmann::json value (converted to Content first) or
// content buffered by the text reader. Its errors carry no position.

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/reader.h"

namespace scrivly::json {

class TreeReader final : public Reader {
 public:
  // How surplus array elements are reported: a parsed value says "invalid length 3, expected
  // fewer elements in array", buffered content "invalid length 3, expected 2 elements in sequence".
  enum class Origin { ParsedValue, Buffered };

  TreeReader(const Content& root, Origin origin) : pending_(&root), origin_(origin) {}

  Result<std::string> read_string(std::string_view expected) override;
  Result<bool> read_bool(std::string_view expected) override;
  Result<Number> read_number(std::string_view expected) override;
  Status read_null(std::string_view expected) override;
  Result<bool> take_null() override;
  Status skip() override;
  Result<Content> read_content() override;
  Result<std::size_t> read_unit_variant(std::span<const std::string_view> names) override;

  Result<Form> begin(std::string_view expected, bool object_allowed, bool array_allowed) override;
  Result<std::optional<std::string_view>> next_key() override;
  Result<bool> next_element() override;
  Status end(Form form, Status body) override;

  Error at_value(Error error) override { return error; }

 private:
  struct Frame {
    const Content* node;
    std::size_t next = 0;
  };
  const Content& take();

  const Content* pending_;
  Origin origin_;
  std::vector<Frame> open_;
};

// "null", "string \"x\"", "integer `5`", "sequence", ...
std::string describe(const Content& value);

// A parsed value as Content: objects in the byte order of their keys. Fails with "recursion
// limit exceeded" beyond the reader's nesting limit.
Result<Content> content_from_value(const nlohmann::json& value);
// Content as a parsed value; of repeated keys the last one stays.
nlohmann::json value_from_content(const Content& content);

}  // namespace scrivly::json
