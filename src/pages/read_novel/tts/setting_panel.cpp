/*
 * Turns a row's title, info and children into a bordered box, deriving both the focused and the
 * unfocused look from the theme's one border style.
 */
#include "pages/read_novel/tts/setting_panel.h"

#include <utility>

#include "hooks/use_theme.h"

namespace scrivly {

ui::Element SettingPanel(ui::Hooks& hooks, SettingPanelProps props) {
  const ThemeConfig theme = use_theme(hooks);
  const widgets::Style border = theme.basic.border;
  // An empty Style changes nothing, while this one explicitly removes DIM, so the titles of the
  // focused row do not keep the dimming around them.
  const widgets::Style undimmed = widgets::Style{}.without_modifier(widgets::Modifier::DIM);
  const widgets::Style title_style = props.is_active ? undimmed : widgets::Style{};
  return ui::border({.border_style = props.is_active ? border.patch(theme.highlight) : border,
                     .style = props.is_active ? border.without_modifier(widgets::Modifier::DIM) : border,
                     .top_title = widgets::Line(std::move(props.title), title_style),
                     .bottom_title = widgets::Line(std::move(props.info), title_style),
                     .layout = {.width = ui::percent(100), .height = ui::cells(kSettingRowHeight)},
                     .children = std::move(props.children)});
}

}  // namespace scrivly
