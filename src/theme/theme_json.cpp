/*
 * Converts a theme to JSON text and back. The functions for colours and modifier sets are the
 * hooks that the json_description overloads name, and the record descriptions reach them for each
 * style. A colour is buffered before it is judged, since it may be a string or an object. Loading
 * goes through read_theme_config, which drops the reader's error.
 */
#include "theme/theme_json.h"

#include <algorithm>
#include <cstdint>

namespace scrivly::widgets {

namespace {

constexpr std::string_view kExpectedColor = "a colour";
constexpr std::string_view kExpectedModifier = "a modifier set";

// A whole integer of a buffered value, when it is one.
std::optional<long long> integer_of(const json::Content& value) {
  // Values beyond 256 are all equally out of range.
  if (value.kind == json::Content::Kind::Unsigned) return static_cast<long long>(std::min<std::uint64_t>(value.unsigned_value, 256));
  // A signed value becomes -1, outside 0 to 255 just as 256 is: -7 is read as -1 and 300 as 256,
  // so the range check is left to the colour functions.
  if (value.kind == json::Content::Kind::Signed) return -1;
  return std::nullopt;
}

std::optional<Color> color_from_object(const json::Content& value) {
  // Exactly one key is allowed, so an object with both "Rgb" and "Indexed" is refused instead of
  // one of them winning.
  if (value.members.size() != 1) return std::nullopt;
  const auto& [key, inner] = value.members.front();
  if (key == "Indexed") {
    std::optional<long long> index = integer_of(inner);
    return index ? color_from_index(*index) : std::nullopt;
  }
  if (key == "Rgb") {
    if (inner.kind != json::Content::Kind::Array || inner.items.size() != 3) return std::nullopt;
    std::optional<long long> r = integer_of(inner.items[0]);
    std::optional<long long> g = integer_of(inner.items[1]);
    std::optional<long long> b = integer_of(inner.items[2]);
    // Refuses only components that are not integers; [255, 0, 300] passes on as 255, 0, 256.
    if (!r || !g || !b) return std::nullopt;
    return color_from_rgb_components(*r, *g, *b);
  }
  return std::nullopt;
}

}  // namespace

json::Result<Color> read_color_json(json::Reader& in) {
  SCRIVLY_TRY_ASSIGN(json::Content value, in.read_content());
  std::optional<Color> color;
  if (value.kind == json::Content::Kind::String) color = parse_color(value.text);
  else if (value.kind == json::Content::Kind::Object) color = color_from_object(value);
  // Every refusal ends here: a text that is no colour, an unsuitable object, or another kind of
  // value. The string "12" can be a colour, the bare number 12 cannot.
  if (!color) return err(in.at_value(json::Error::invalid_value(json::describe(value), kExpectedColor)));
  return *color;
}

json::Status write_color_json(json::Writer& out, const Color& color) {
  // Always a string, so a colour read from an object is saved in its text form.
  out.string(to_string(color));
  return Unit{};
}

json::Result<Modifier> read_modifier_json(json::Reader& in) {
  SCRIVLY_TRY_ASSIGN(std::string text, in.read_string(kExpectedModifier));
  std::optional<Modifier> modifier = parse_modifier(text);
  if (!modifier) {
    return err(in.at_value(json::Error::invalid_value(json::describe_string(text), kExpectedModifier)));
  }
  return *modifier;
}

json::Status write_modifier_json(json::Writer& out, const Modifier& modifier) {
  out.string(to_string(modifier));
  return Unit{};
}

}  // namespace scrivly::widgets

namespace scrivly {

json::Result<ThemeConfig> parse_theme_config(std::string_view text) { return json::from_text<ThemeConfig>(text); }

std::optional<ThemeConfig> read_theme_config(std::string_view text) {
  json::Result<ThemeConfig> theme = parse_theme_config(text);
  if (!theme.ok()) return std::nullopt;
  return std::move(theme).value();
}

std::string theme_config_text(const ThemeConfig& theme) {
  // Every member of a theme has a text form, so writing it cannot fail.
  json::Result<std::string> text = json::to_text(theme);
  return text.ok() ? std::move(text).value() : std::string();
}

}  // namespace scrivly
