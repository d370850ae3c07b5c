/*
 * Builds JSON text by appending to out_, while empty_ keeps one flag per open container that
 * decides on commas, line breaks and indentation. The value methods append just their own token,
 * so callers must announce a member with key() or an element with element() first. Begin and end
 * calls have to balance, because separate() and close() read the innermost flag.
 */
#include "platform/json/writer.h"

#include <charconv>
#include <cmath>

#include "platform/json/number_text.h"

namespace scrivly::json {

void Writer::separate() {
  bool first = empty_.back();
  empty_.back() = false;
  if (layout_ == Layout::Compact) {
    if (!first) out_.push_back(',');
    return;
  }
  out_ += first ? "\n" : ",\n";
  out_.append(2 * empty_.size(), ' ');
}

void Writer::close(char bracket) {
  bool was_empty = empty_.back();
  empty_.pop_back();
  if (layout_ == Layout::Pretty && !was_empty) {
    // The flag is already popped, so the indentation is that of the outer level and the bracket
    // lines up with the line that opened the container.
    out_.push_back('\n');
    out_.append(2 * empty_.size(), ' ');
  }
  out_.push_back(bracket);
}

void Writer::begin_object() {
  out_.push_back('{');
  empty_.push_back(true);
}

void Writer::key(std::string_view name) {
  separate();
  string(name);
  out_ += layout_ == Layout::Pretty ? ": " : ":";
}

void Writer::end_object() { close('}'); }

void Writer::begin_array() {
  out_.push_back('[');
  empty_.push_back(true);
}

void Writer::element() { separate(); }

void Writer::end_array() { close(']'); }

void Writer::null() { out_ += "null"; }

void Writer::boolean(bool value) { out_ += value ? "true" : "false"; }

void Writer::unsigned_integer(std::uint64_t value) {
  // The longest 64-bit values, signed or unsigned, take 20 characters, so to_chars cannot run out
  // of room.
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, result.ptr);
}

void Writer::signed_integer(std::int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, result.ptr);
}

void Writer::f64(double value) {
  if (!std::isfinite(value)) return null();
  out_ += format_f64(value);
}

void Writer::f32(float value) {
  if (!std::isfinite(value)) return null();
  out_ += format_f32(value);
}

// Appends unescaped stretches in one piece, with plain_from marking where the current one starts.
// Bytes from 0x80 up pass through unchanged.
void Writer::string(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out_.push_back('"');
  std::size_t plain_from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out_.append(text.substr(plain_from, i - plain_from));
    plain_from = i + 1;
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\b': out_ += "\\b"; break;
      case '\f': out_ += "\\f"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      case '\t': out_ += "\\t"; break;
      default:
        out_ += "\\u00";
        out_.push_back(kHex[c >> 4]);
        out_.push_back(kHex[c & 0xF]);
    }
  }
  out_.append(text.substr(plain_from));
  out_.push_back('"');
}

}  // namespace scrivly::json
