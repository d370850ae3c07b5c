/*
 * Defines the keys shared by all pages and draws the dialog that explains them. A KeyTable carries
 * the handlers together with their descriptions, so global_shortcuts takes the help rows from the
 * same tables that act on the keys, and the two cannot drift apart. ShortcutInfo turns the page's
 * pairs and the global pairs into two tables inside a scroll view, which a modal encloses.
 */
#include "app_base/dialogs/shortcut_info.h"

#include "hooks/use_theme.h"

namespace scrivly {

using widgets::Modifier;

KeyTable global_keys(ui::RouterHandle router, ui::ExitHandle exit) {
  return KeyTable()
      .on({Key::ch('q'), Key::ch('Q')}, "退出程序", "Q / Ctrl + C", [exit] { exit.request(); })  // Ctrl+C: the tree's
      .on({Key::ch('b'), Key::ch('B')}, "后退", "B", [router]() mutable { router.back(); })
      .on({Key::ch('g'), Key::ch('G')}, "前进", "G", [router]() mutable { router.forward(); });
}

// The flip works on the value that the state holds when the key is pressed, not on one captured
// when the table was built.
KeyTable help_toggle_keys(ui::State<bool> show_help) {
  return KeyTable().on({Key::ch('i'), Key::ch('I')}, "显示/隐藏快捷键信息", "I",
                       [show_help]() mutable { show_help.write([](bool& shown) { shown = !shown; }); });
}

KeyShortcutInfo global_shortcuts() {
  // Default handles are enough because only the descriptions are read and no handler runs. The
  // rows come out in the order Q, B, G, I.
  return global_keys({}, {}).shortcuts().then(help_toggle_keys({}).shortcuts());
}

std::vector<widgets::Row> shortcut_rows(const std::vector<KeyShortcut>& pairs) {
  std::vector<widgets::Row> rows;
  rows.reserve(pairs.size());
  for (const auto& pair : pairs) rows.emplace_back(std::vector<widgets::Line>{pair.description, pair.key});
  return rows;
}

namespace {

// A titled table of pairs, exactly as high as its borders, header and rows.
ui::Element shortcut_table(const char* title, const std::vector<KeyShortcut>& pairs, const ThemeConfig& theme) {
  const BasicSetting& basic = theme.basic;
  // DIM is taken off the theme's border style so that the frame does not fade like the page behind
  // the dialog.
  widgets::Block block = widgets::Block::bordered()
                             .border_style(basic.border.without_modifier(Modifier::DIM))
                             .title(widgets::Line(title, basic.border_title).aligned(widgets::Alignment::Center));
  widgets::Table table = widgets::Table(shortcut_rows(pairs))
                             .header(widgets::Row({widgets::Line("描述"), widgets::Line("快捷键")}, theme.highlight))
                             .block(std::move(block))
                             .style(basic.text);
  // Two border lines and one header line make the 3: the four global pairs give a height of 7.
  auto rows = static_cast<std::uint16_t>(pairs.size() + 3);
  return ui::widget(std::move(table), {.width = ui::percent(100), .height = ui::cells(rows)});
}

}  // namespace

ui::Element ShortcutInfo(ui::Hooks& hooks, ShortcutInfoProps props) {
  const ThemeConfig theme = use_theme(hooks);
  ui::Element content =
      ui::scroll_view({.layout = {.width = ui::percent(100), .height = ui::percent(100)},
                       .children = ui::elements(shortcut_table("当前页", props.key_shortcut_info.pairs(), theme),
                                                shortcut_table("全局", global_shortcuts().pairs(), theme))});
  return ui::modal({.open = props.open,
                    .width = ui::percent(60),
                    .height = ui::percent(50),
                    .style = widgets::Style{}.with_modifier(Modifier::DIM),
                    .children = ui::elements(std::move(content))});
}

}  // namespace scrivly
