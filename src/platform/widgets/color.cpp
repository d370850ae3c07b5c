/*
 * Turns colours into text and back, and writes their SGR parameters. Reading tries three forms in
 * turn, a normalised name, a decimal index and a hex triple, and the first that matches wins. The
 * name table serves both directions, and the three SGR writers share one helper that differs only
 * in the base codes passed to it.
 */
#include "platform/widgets/color.h"

#include <array>
#include <charconv>

#include "platform/text/hex.h"

namespace scrivly::widgets {
namespace {

// The position of a name is the numeric value of its Color::Kind. to_string indexes with the kind
// and named_color casts the position back, so both lists must change together.
constexpr std::array<std::string_view, 17> kNames = {
    "Reset", "Black", "Red", "Green", "Yellow", "Blue", "Magenta", "Cyan", "Gray",
    "DarkGray", "LightRed", "LightGreen", "LightYellow", "LightBlue", "LightMagenta", "LightCyan", "White",
};

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Text already replaced is not scanned again. `from` must not be empty, or `pos` would never
// advance and the loop would not end.
void replace_all(std::string& s, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(s.size());
  std::size_t pos = 0;
  while (true) {
    std::size_t hit = s.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(s, pos, hit - pos);
    out.append(to);
    pos = hit + from.size();
  }
  out.append(s, pos, std::string::npos);
  s = std::move(out);
}

std::string normalise_name(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '-' || c == '_') continue;
    s.push_back(ascii_lower(c));
  }
  // The order matters because later rules work on the results of earlier ones: "Bright Black"
  // becomes "brightblack", "lightblack", then "darkgray", and "light grey" becomes "lightgray",
  // then "white".
  replace_all(s, "bright", "light");
  replace_all(s, "grey", "gray");
  replace_all(s, "silver", "gray");
  replace_all(s, "lightblack", "darkgray");
  replace_all(s, "lightwhite", "white");
  replace_all(s, "lightgray", "white");
  return s;
}

// Expects the output of normalise_name; an upper-case letter or a separator in the argument would
// prevent a match.
std::optional<Color> named_color(std::string_view normalised) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    std::string_view name = kNames[i];
    if (name.size() != normalised.size()) continue;
    bool same = true;
    for (std::size_t j = 0; j < name.size() && same; ++j) same = ascii_lower(name[j]) == normalised[j];
    if (same) return Color(static_cast<Color::Kind>(i));
  }
  return std::nullopt;
}

std::optional<Color> decimal_index(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
    // Checking after each digit keeps `value` at 2559 or less before the test, so long input
    // cannot overflow. Leading zeros pass: "007" gives 7.
    if (value > 255) return std::nullopt;
  }
  return Color::indexed(static_cast<std::uint8_t>(value));
}

std::optional<Color> hex_rgb(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::array<std::uint8_t, 3> parts{};
  for (std::size_t i = 0; i < 3; ++i) {
    // Pair i starts at 1 + 2 * i, after the '#': in "#1A2B3C", i = 1 reads "2B" and gives 2 * 16 +
    // 11 = 43.
    int hi = text::hex_digit_value(text[1 + 2 * i]);
    int lo = text::hex_digit_value(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return std::nullopt;
    parts[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return Color::rgb(parts[0], parts[1], parts[2]);
}

void append_number(unsigned value, std::string& out) {
  char digits[8];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  (void)ec;
  // to_chars writes no terminator, so the text is bounded by `end`.
  out.append(digits, end);
}

// Palette index 0..15 of a named colour other than Reset.
unsigned palette_index(Color color) { return static_cast<unsigned>(color.kind()) - 1; }

// Named colours: base + 0..7 for the dark eight, bright_base + 0..7 for the light eight;
// extended is 38, 48 or 58.
void append_sgr(Color color, unsigned base, unsigned bright_base, unsigned extended, std::string& out) {
  switch (color.kind()) {
    case Color::Kind::Reset:
      // The default-colour code follows the extended one: 38 gives 39, 48 gives 49 and 58 gives
      // 59.
      append_number(extended + 1, out);
      return;
    case Color::Kind::Indexed:
      append_number(extended, out);
      out.append(";5;");
      append_number(color.index(), out);
      return;
    case Color::Kind::Rgb:
      append_number(extended, out);
      out.append(";2;");
      append_number(color.red(), out);
      out.push_back(';');
      append_number(color.green(), out);
      out.push_back(';');
      append_number(color.blue(), out);
      return;
    default: {
      unsigned index = palette_index(color);
      // With the foreground bases, Gray has index 7 and gives 37, while DarkGray has index 8 and
      // gives 90 + 8 - 8 = 90.
      append_number(index < 8 ? base + index : bright_base + index - 8, out);
    }
  }
}

}  // namespace

std::string to_string(Color color) {
  if (color.is_named()) return std::string(kNames[static_cast<std::size_t>(color.kind())]);
  std::string out;
  if (color.kind() == Color::Kind::Indexed) {
    append_number(color.index(), out);
    return out;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  out.push_back('#');
  for (std::uint8_t part : {color.red(), color.green(), color.blue()}) {
    out.push_back(kHex[part >> 4]);
    out.push_back(kHex[part & 0xf]);
  }
  return out;
}

std::optional<Color> parse_color(std::string_view text) {
  // Only the name lookup sees normalised text. The numeric forms get the raw text, so "1 2" is
  // refused rather than read as 12.
  if (auto named = named_color(normalise_name(text))) return named;
  if (auto indexed = decimal_index(text)) return indexed;
  return hex_rgb(text);
}

std::optional<Color> color_from_rgb_components(long long r, long long g, long long b) {
  auto in_range = [](long long v) { return v >= 0 && v <= 255; };
  // The range is tested before narrowing, since 256 cast to a byte would become 0.
  if (!in_range(r) || !in_range(g) || !in_range(b)) return std::nullopt;
  return Color::rgb(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
}

std::optional<Color> color_from_index(long long index) {
  if (index < 0 || index > 255) return std::nullopt;
  return Color::indexed(static_cast<std::uint8_t>(index));
}

void append_fg_sgr(Color color, std::string& out) { append_sgr(color, 30, 90, 38, out); }
void append_bg_sgr(Color color, std::string& out) { append_sgr(color, 40, 100, 48, out); }

void append_underline_color_sgr(Color color, std::string& out) {
  // Named colours take the indexed form here, so LightRed gives 58;5;9. Only Reset, Indexed and
  // Rgb reach append_sgr below, which is why its two bases can be 0.
  if (color.is_named() && color.kind() != Color::Kind::Reset) {
    out.append("58;5;");
    append_number(palette_index(color), out);
    return;
  }
  append_sgr(color, 0, 0, 58, out);
}

}  // namespace scrivly::widgets
