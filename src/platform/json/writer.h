#pragma once
// Writes JSON text into a string, pretty (two spaces per level, one member or element per line,
// "{}" and "[]" when empty, no final line feed) or compact (no white space at all).
// Strings escape only '"', '\\' and control characters (\b \f \n \r \t, others \u00XX).
// Floats use the shortest form that reads back (number_text.h); non-finite ones are null.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scrivly::json {

enum class Layout { Pretty, Compact };

class Writer {
 public:
  explicit Writer(Layout layout = Layout::Pretty) : layout_(layout) {}

  void begin_object();
  void key(std::string_view name);  // before each member's value
  void end_object();
  void begin_array();
  void element();  // before each element
  void end_array();

  void null();
  void boolean(bool value);
  void unsigned_integer(std::uint64_t value);
  void signed_integer(std::int64_t value);
  void f64(double value);
  void f32(float value);
  void string(std::string_view text);

  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void separate();  // the comma, line break and indentation before a member or element
  void close(char bracket);

  Layout layout_;
  std::string out_;
  std::vector<bool> empty_;  // per open container: nothing written in it yet
};

}  // namespace scrivly::json
