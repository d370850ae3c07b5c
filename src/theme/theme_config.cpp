/*
 * Derives the theme's styles from its six base colours. from_colors is the one place where a
 * colour is assigned to its uses, and default_theme runs the same derivation, so both give a
 * complete set. The small helpers build styles that state only a foreground, a modifier, or both.
 */
#include "theme/theme_config.h"

namespace scrivly {

namespace {

using widgets::Modifier;

Style fg(Color color) { return Style{}.with_fg(color); }
Style fg_add(Color color, Modifier modifier) { return fg(color).with_modifier(modifier); }
// Asks for the modifier to be taken away, where fg alone says nothing about it.
Style fg_sub(Color color, Modifier modifier) { return fg(color).without_modifier(modifier); }
// Sets no colour, so the borders made with it do not follow a change of the base colours.
Style only_add(Modifier modifier) { return Style{}.with_modifier(modifier); }

// A modal's panel: its text and its dimmed border in one colour, no title or info style.
BasicSetting modal(Color color) {
  return BasicSetting{.text = fg(color), .border = fg_add(color, Modifier::DIM), .border_title = {}, .border_info = {}};
}

}  // namespace

ThemeConfig from_colors(const ThemeColors& c) {
  // The initialisers must keep the order in which the members are declared, and a member left out
  // would get an empty style without an error. The search placeholder is fixed to DarkGray and
  // follows none of the six colours.
  return ThemeConfig{
      .colors = c,
      .logo = fg(c.successColor),
      .highlight = fg(c.primaryColor),
      .selected = fg(c.successColor),
      .empty = fg_add(c.warningColor, Modifier::BOLD),
      .detailInfo = fg_add(c.warningColor, Modifier::BOLD),
      .basic = {.text = fg(c.textColor),
                .border = only_add(Modifier::DIM),
                .border_title = fg_sub(c.primaryColor, Modifier::DIM),
                .border_info = fg_add(c.infoColor, Modifier::DIM)},
      .loadingModal = modal(c.primaryColor),
      .warningModal = modal(c.warningColor),
      .errorModal = modal(c.errorColor),
      .search = {.success_border = fg_add(c.successColor, Modifier::DIM),
                 .success_border_info = fg_sub(c.successColor, Modifier::DIM),
                 .error_border = fg_add(c.errorColor, Modifier::DIM),
                 .error_border_info = fg_sub(c.errorColor, Modifier::DIM),
                 .placeholder = fg(Color::DarkGray),
                 .text = fg(c.textColor)},
      .novel = {.chapter = fg_sub(c.primaryColor, Modifier::DIM),
                .page = fg_add(c.infoColor, Modifier::DIM),
                .content = fg(c.textColor),
                .progress = fg_add(c.infoColor, Modifier::DIM),
                .border = only_add(Modifier::DIM)},
  };
}

// ThemeColors{} takes the initialisers of the struct, so highlight becomes LightBlue.
ThemeConfig default_theme() { return from_colors(ThemeColors{}); }

}  // namespace scrivly
