/*
 * Holds the parts of the codec that do not depend on a template type: variant names, filesystem
 * paths and free-form JSON values.
 */
#include "platform/json/codec.h"

#include <algorithm>

#include "platform/text/utf8.h"

namespace scrivly::json::detail {

Result<std::size_t> read_variant_name(Reader& in, std::span<const std::string_view> names) {
  SCRIVLY_TRY_ASSIGN(std::string name, in.read_string("variant identifier"));
  auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end()) return err(in.at_value(Error::unknown_variant(name, names)));
  // The position in names serves as the variant's index, so the order of the names matters to
  // callers.
  return static_cast<std::size_t>(found - names.begin());
}

Status read_path(Reader& in, std::filesystem::path& out) {
  SCRIVLY_TRY_ASSIGN(std::string text, in.read_string("path string"));
  out = std::filesystem::path(std::move(text));
  return Unit{};
}

Status write_path(Writer& out, const std::filesystem::path& path) {
  const std::string& text = path.native();
  // A path may hold arbitrary bytes, while a JSON string must be Unicode, so a bad path is refused
  // before anything is written.
  if (!text::is_valid_utf8(text)) return err(Error("path contains invalid UTF-8 characters"));
  out.string(text);
  return Unit{};
}

Status read_any_value(Reader& in, nlohmann::json& out) {
  // The value is read whole into a Content first, so a failed read leaves out unchanged.
  SCRIVLY_TRY_ASSIGN(Content content, in.read_content());
  out = value_from_content(content);
  return Unit{};
}

// Calls itself for nested arrays and objects, so stack use grows with the depth of the value.
void write_any_value(Writer& out, const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::boolean: out.boolean(value.get<bool>()); return;
    case nlohmann::json::value_t::number_unsigned: out.unsigned_integer(value.get<std::uint64_t>()); return;
    case nlohmann::json::value_t::number_integer: out.signed_integer(value.get<std::int64_t>()); return;
    case nlohmann::json::value_t::number_float: out.f64(value.get<double>()); return;
    case nlohmann::json::value_t::string: out.string(value.get_ref<const std::string&>()); return;
    case nlohmann::json::value_t::array:
      out.begin_array();
      for (const auto& item : value) {
        out.element();
        write_any_value(out, item);
      }
      out.end_array();
      return;
    case nlohmann::json::value_t::object:
      out.begin_object();
      for (const auto& [key, item] : value.items()) {
        out.key(key);
        write_any_value(out, item);
      }
      out.end_object();
      return;
    // Besides null itself, the kinds with no JSON form, binary and discarded, are written as null.
    default: out.null(); return;
  }
}

}  // namespace scrivly::json::detail
