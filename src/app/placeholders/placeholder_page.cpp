/*
 * Shows a single centred line naming the page, plus a help panel toggled by its own key state.
 */
#include "app/placeholders/placeholder_page.h"

#include "app_base/dialogs/shortcut_info.h"
#include "components/center/center.h"
#include "hooks/use_theme.h"

namespace scrivly {

std::string placeholder_text(const std::string& name) { return name + "页面尚未实现"; }

ui::Element PlaceholderPage(ui::Hooks& hooks, PlaceholderProps props) {
  ui::State<bool> show_help = hooks.use_state(false);
  const ThemeConfig theme = use_theme(hooks);
  // The returned descriptions are not used, as this page has no keys of its own to list.
  use_keys(hooks, true, help_toggle_keys(show_help));
  ui::Element line = ui::text({.text = widgets::Text(widgets::Line(placeholder_text(props.name))),
                               .alignment = widgets::Alignment::Center,
                               .style = theme.basic.text,
                               .layout = {.width = ui::percent(100), .height = ui::cells(1)}});
  // ShortcutInfo gets only the open flag, so its table of page keys is built from an empty list.
  return ui::component<Center>(
      {.width = ui::percent(100),
       .height = ui::percent(100),
       .children = ui::elements(std::move(line), ui::component<ShortcutInfo>({.open = show_help.get()}))});
}

}  // namespace scrivly
