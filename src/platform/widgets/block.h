#pragma once
// A box: borders on chosen sides, titles on the top and bottom edges, a fill style and padding.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/widgets/buffer.h"
#include "platform/widgets/text.h"

namespace scrivly::widgets {

// Which sides have a border (a bit set).
struct Borders {
  std::uint8_t bits = 0;
  static const Borders NONE, TOP, RIGHT, BOTTOM, LEFT, ALL;
  constexpr bool contains(Borders b) const { return (bits & b.bits) == b.bits && b.bits != 0; }
  friend constexpr Borders operator|(Borders a, Borders b) { return Borders{static_cast<std::uint8_t>(a.bits | b.bits)}; }
  friend constexpr bool operator==(Borders, Borders) = default;
};
inline constexpr Borders Borders::NONE{0};
inline constexpr Borders Borders::TOP{1};
inline constexpr Borders Borders::RIGHT{2};
inline constexpr Borders Borders::BOTTOM{4};
inline constexpr Borders Borders::LEFT{8};
inline constexpr Borders Borders::ALL{15};

struct BorderSet {
  std::string_view top_left, top_right, bottom_left, bottom_right, vertical, horizontal;
  static const BorderSet PLAIN, DOUBLE, ROUNDED, THICK;
};
inline constexpr BorderSet BorderSet::PLAIN{"┌", "┐", "└", "┘", "│", "─"};
inline constexpr BorderSet BorderSet::DOUBLE{"╔", "╗", "╚", "╝", "║", "═"};
inline constexpr BorderSet BorderSet::ROUNDED{"╭", "╮", "╰", "╯", "│", "─"};
inline constexpr BorderSet BorderSet::THICK{"┏", "┓", "┗", "┛", "┃", "━"};

struct Padding {
  std::uint16_t left = 0, right = 0, top = 0, bottom = 0;
  static constexpr Padding uniform(std::uint16_t n) { return {n, n, n, n}; }
  friend constexpr bool operator==(const Padding&, const Padding&) = default;
};

enum class TitlePosition { Top, Bottom };

struct Title {
  Line content;                  // its spans' styles and the line's style lie over the border style
  TitlePosition position = TitlePosition::Top;
  std::optional<Alignment> alignment;  // absent: the line's own alignment, else the block's
};

class Block {
 public:
  Block() = default;
  // A block with borders on every side.
  static Block bordered() { return Block().borders(Borders::ALL); }

  Block& borders(Borders b) { borders_ = b; return *this; }
  Block& border_set(const BorderSet& set) { border_set_ = set; return *this; }
  Block& border_style(const Style& s) { border_style_ = s; return *this; }
  Block& style(const Style& s) { style_ = s; return *this; }  // applied over the whole area
  Block& padding(Padding p) { padding_ = p; return *this; }
  Block& title(Line line) { return title(Title{std::move(line), TitlePosition::Top, std::nullopt}); }
  Block& title_bottom(Line line) { return title(Title{std::move(line), TitlePosition::Bottom, std::nullopt}); }
  Block& title(Title t) { titles_.push_back(std::move(t)); return *this; }
  Block& title_alignment(Alignment a) { title_alignment_ = a; return *this; }  // default Left
  Block& title_style(const Style& s) { title_style_ = s; return *this; }     // beneath every title

  Borders get_borders() const { return borders_; }
  const Style& get_style() const { return style_; }

  // The area left inside the borders (and a title row where there is no border to hold it) and
  // the padding.
  Rect inner(Rect area) const;

  void draw(Rect area, Buffer& buf) const;
  void operator()(Rect area, Buffer& buf) const { draw(area, buf); }

 private:
  void draw_borders(Rect area, Buffer& buf) const;
  void draw_titles(Rect area, Buffer& buf, TitlePosition position) const;

  Borders borders_ = Borders::NONE;
  BorderSet border_set_ = BorderSet::PLAIN;
  Style border_style_;
  Style style_;
  Padding padding_;
  std::vector<Title> titles_;
  Alignment title_alignment_ = Alignment::Left;
  Style title_style_;
};

}  // namespace scrivly::widgets
