#pragma once
// A terminal colour: one of seventeen named colours, an RGB colour or an index into the
// 256-colour palette; its text forms and its SGR parameters.

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scrivly::widgets {

class Color {
 public:
  // The named colours in their fixed order, then the two other kinds.
  enum class Kind : std::uint8_t {
    Reset, Black, Red, Green, Yellow, Blue, Magenta, Cyan, Gray,
    DarkGray, LightRed, LightGreen, LightYellow, LightBlue, LightMagenta, LightCyan, White,
    Indexed, Rgb,
  };

  constexpr Color() = default;
  // A named colour (kind must not be Indexed or Rgb; those are made with indexed() and rgb()).
  constexpr Color(Kind named) : kind_(named) {}
  static constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Color(Kind::Rgb, r, g, b); }
  static constexpr Color indexed(std::uint8_t index) { return Color(Kind::Indexed, index, 0, 0); }

  static const Color Reset, Black, Red, Green, Yellow, Blue, Magenta, Cyan, Gray, DarkGray, LightRed,
      LightGreen, LightYellow, LightBlue, LightMagenta, LightCyan, White;

  constexpr Kind kind() const { return kind_; }
  constexpr bool is_named() const { return kind_ != Kind::Indexed && kind_ != Kind::Rgb; }
  constexpr std::uint8_t index() const { return kind_ == Kind::Indexed ? a_ : 0; }  // Indexed only
  constexpr std::uint8_t red() const { return kind_ == Kind::Rgb ? a_ : 0; }        // Rgb only
  constexpr std::uint8_t green() const { return kind_ == Kind::Rgb ? b_ : 0; }
  constexpr std::uint8_t blue() const { return kind_ == Kind::Rgb ? c_ : 0; }

  // Every constructor sets all four bytes, so equal colours are equal bytes.
  friend constexpr bool operator==(Color a, Color b) {
    static_assert(sizeof(Color) == 4);
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
  }

 private:
  constexpr Color(Kind kind, std::uint8_t a, std::uint8_t b, std::uint8_t c) : kind_(kind), a_(a), b_(b), c_(c) {}

  Kind kind_ = Kind::Reset;
  std::uint8_t a_ = 0;
  std::uint8_t b_ = 0;
  std::uint8_t c_ = 0;
};

inline constexpr Color Color::Reset{Kind::Reset};
inline constexpr Color Color::Black{Kind::Black};
inline constexpr Color Color::Red{Kind::Red};
inline constexpr Color Color::Green{Kind::Green};
inline constexpr Color Color::Yellow{Kind::Yellow};
inline constexpr Color Color::Blue{Kind::Blue};
inline constexpr Color Color::Magenta{Kind::Magenta};
inline constexpr Color Color::Cyan{Kind::Cyan};
inline constexpr Color Color::Gray{Kind::Gray};
inline constexpr Color Color::DarkGray{Kind::DarkGray};
inline constexpr Color Color::LightRed{Kind::LightRed};
inline constexpr Color Color::LightGreen{Kind::LightGreen};
inline constexpr Color Color::LightYellow{Kind::LightYellow};
inline constexpr Color Color::LightBlue{Kind::LightBlue};
inline constexpr Color Color::LightMagenta{Kind::LightMagenta};
inline constexpr Color Color::LightCyan{Kind::LightCyan};
inline constexpr Color Color::White{Kind::White};

// Text form as written: the name ("Reset", "LightCyan"), "#RRGGBB" with upper-case digits, or
// the index in decimal ("12").
std::string to_string(Color color);

// Text form as read: a name, normalised (case-insensitive; spaces, '-' and '_' ignored; bright =
// light, grey and silver = gray, lightblack = darkgray, lightwhite and lightgray = white); else a
// decimal index 0..255 with an optional leading '+'; else '#' and six hex digits. nullopt otherwise.
std::optional<Color> parse_color(std::string_view text);

// The two object forms of a colour in theme files, already taken apart by the JSON reader:
// {"Rgb":[r,g,b]} and {"Indexed":n}. Each component must be 0..255.
std::optional<Color> color_from_rgb_components(long long r, long long g, long long b);
std::optional<Color> color_from_index(long long index);

// SGR parameters (without "\x1b[" and "m") appended to `out`:
// foreground 30-37 / 90-97 / 39 / 38;5;n / 38;2;r;g;b, background 40-47 / 100-107 / 49 / 48;5;n /
// 48;2;r;g;b, underline colour 58;5;n (named colours by their palette index 0-15) / 58;2;r;g;b / 59.
void append_fg_sgr(Color color, std::string& out);
void append_bg_sgr(Color color, std::string& out);
void append_underline_color_sgr(Color color, std::string& out);

}  // namespace scrivly::widgets
