/*
 * Parses JSON text into an nlohmann::json value or an error with line and column. The library's
 * parser sends its events to DepthLimitedBuilder, which forwards them to the library's own DOM
 * builder and refuses a container beyond the depth limit. The builder records what went wrong, and
 * parse_document reads that record once parsing has stopped. A depth failure comes without a
 * position, so the text is scanned again to find the bracket.
 */
#include "platform/jsonpath/document.h"

#include <algorithm>
#include <optional>

namespace scrivly::jsonpath {
namespace {

using Json = nlohmann::json;

// The reader's own DOM builder (iterative), refusing arrays and objects nested too deep.
class DepthLimitedBuilder {
 public:
  // The false turns exceptions off in the DOM builder, so a syntax error is recorded and ends the
  // parse instead of being thrown.
  explicit DepthLimitedBuilder(Json& result) : dom_(result, false) {}

  bool null() { return dom_.null(); }
  bool boolean(bool value) { return dom_.boolean(value); }
  bool number_integer(Json::number_integer_t value) { return dom_.number_integer(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return dom_.number_unsigned(value); }
  bool number_float(Json::number_float_t value, const std::string& text) { return dom_.number_float(value, text); }
  bool string(std::string& value) { return dom_.string(value); }
  bool binary(Json::binary_t& value) { return dom_.binary(value); }
  bool key(std::string& value) { return dom_.key(value); }
  bool start_object(std::size_t size) { return enter() && dom_.start_object(size); }
  bool start_array(std::size_t size) { return enter() && dom_.start_array(size); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) {
    error_position_ = position;
    error_message_ = ex.what();
    return dom_.parse_error(position, token, ex);
  }

  bool too_deep() const { return too_deep_; }
  std::optional<std::size_t> error_position() const { return error_position_; }
  const std::string& error_message() const { return error_message_; }

 private:
  // Runs before the DOM builder sees the container; returning false makes the parser stop at once.
  bool enter() {
    if (++depth_ > kMaxJsonDepth) too_deep_ = true;
    return !too_deep_;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::size_t depth_ = 0;
  bool too_deep_ = false;
  std::optional<std::size_t> error_position_;
  std::string error_message_;
};

// "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." without
// the identifier and the position, which DocumentError carries itself.
std::string reader_message(const std::string& what) {
  std::string_view text = what;
  if (text.starts_with("[json.exception.")) {
    std::size_t close = text.find("] ");
    if (close != std::string_view::npos) text.remove_prefix(close + 2);
  }
  if (text.starts_with("parse error at line ")) {
    std::size_t colon = text.find(": ");
    if (colon != std::string_view::npos) text.remove_prefix(colon + 2);
  }
  return std::string(text);
}

// The 1-based line and column of the byte at `offset` (the last byte read).
DocumentError located(std::string message, std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::string_view before = text.substr(0, offset);
  std::size_t line_start = before.rfind('\n');
  line_start = line_start == std::string_view::npos ? 0 : line_start + 1;
  auto line = static_cast<std::uint64_t>(std::count(before.begin(), before.end(), '\n')) + 1;
  return DocumentError{std::move(message), line, static_cast<std::uint64_t>(offset - line_start)};
}

// Where the first bracket deeper than the limit stands, found by counting brackets outside strings.
std::size_t too_deep_offset(std::string_view text) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (in_string) {
      // Steps over the escaped byte, so an escaped quote does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i + 1;
    } else if (c == ']' || c == '}') {
      // Cannot drop below zero before the sought bracket, since the parser has already accepted
      // everything ahead of it.
      --depth;
    }
  }
  return text.size();
}

}  // namespace

std::string DocumentError::display() const {
  return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

Result<Json, DocumentError> parse_document(std::string_view text) {
  Json result;
  DepthLimitedBuilder builder(result);
  bool ok = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true);
  // Has to come before the general check: a refused container also makes sax_parse return false,
  // but parse_error is not called, so there would be no message or position.
  if (builder.too_deep()) return err(located("recursion limit exceeded", text, too_deep_offset(text)));
  if (!ok || builder.error_position()) {
    return err(located(reader_message(builder.error_message()), text, builder.error_position().value_or(0)));
  }
  return result;
}

}  // namespace scrivly::jsonpath
