#pragma once
// The theme: six base colours and, for every place that draws, a style derived from them.
// The styles are stored, not computed on use: a hand-edited "theme.json" may hold styles that do
// not follow from its colours, and they are used as read until the next derivation.

#include "platform/widgets/color.h"
#include "platform/widgets/style.h"

namespace scrivly {

using widgets::Color;
using widgets::Style;

struct ThemeColors {
  Color textColor = Color::Reset;
  Color primaryColor = Color::LightBlue;
  Color warningColor = Color::LightYellow;
  Color errorColor = Color::LightRed;
  Color successColor = Color::LightGreen;
  Color infoColor = Color::Gray;

  friend bool operator==(const ThemeColors&, const ThemeColors&) = default;
};

// The styles of a bordered panel.
struct BasicSetting {
  Style text;
  Style border;
  Style border_title;
  Style border_info;

  friend bool operator==(const BasicSetting&, const BasicSetting&) = default;
};

// The styles of a text input.
struct SearchSetting {
  Style success_border;
  Style success_border_info;
  Style error_border;
  Style error_border_info;
  Style placeholder;
  Style text;

  friend bool operator==(const SearchSetting&, const SearchSetting&) = default;
};

// The styles of the reading view.
struct NovelSetting {
  Style chapter;
  Style page;
  Style content;
  Style progress;
  Style border;

  friend bool operator==(const NovelSetting&, const NovelSetting&) = default;
};

struct ThemeConfig {
  ThemeColors colors;
  Style logo;
  Style highlight;
  Style selected;
  Style empty;
  Style detailInfo;
  BasicSetting basic;
  BasicSetting loadingModal;
  BasicSetting warningModal;
  BasicSetting errorModal;
  SearchSetting search;
  NovelSetting novel;

  friend bool operator==(const ThemeConfig&, const ThemeConfig&) = default;
};

// The theme whose colours are `colors` and whose every style is derived from them.
ThemeConfig from_colors(const ThemeColors& colors);

// from_colors of the six default colours.
ThemeConfig default_theme();

}  // namespace scrivly
