#include "components/select/select.h"

#include <algorithm>

#include "components/center/center.h"

namespace scrivly {

widgets::Line select_row_line(const widgets::Color& color) {
  return widgets::Line(widgets::Span(widgets::to_string(color), widgets::Style{}.with_fg(color)));
}

std::optional<std::size_t> select_row_above(std::optional<std::size_t> selected, std::size_t count) {
  if (!selected) return count > 0 ? count - 1 : 0;
  return *selected > 0 ? *selected - 1 : 0;
}

std::optional<std::size_t> select_row_below(std::optional<std::size_t> selected, std::size_t count) {
  if (!selected) return 0;
  return count > 0 ? std::min(*selected + 1, count - 1) : *selected + 1;
}

ui::Element select_box(const ThemeConfig& theme, std::vector<widgets::ListItem> rows, ui::State<widgets::ListState> state,
                       std::optional<std::string> highlight_symbol, std::string empty_message,
                       std::optional<widgets::Line> top_title, std::optional<widgets::Line> bottom_title) {
  ui::Element content;
  if (rows.empty()) {
    ui::Element message = ui::text({.text = widgets::Text::raw(empty_message),
                                    .alignment = widgets::Alignment::Center,
                                    .wrap = widgets::Wrap{.trim = true},
                                    .style = widgets::Style{}.with_fg(theme.colors.warningColor)});
    content = ui::component<Center>(
        {.width = ui::percent(50), .height = ui::cells(5), .children = ui::elements(std::move(message))});
  } else {
    widgets::List list = widgets::List(std::move(rows)).style(theme.basic.text).highlight_style(theme.selected);
    if (highlight_symbol) list.highlight_symbol(std::move(*highlight_symbol));
    content = ui::stateful_widget(std::move(list), state, {.width = ui::percent(100), .height = ui::percent(100)});
  }
  return ui::border({.border_style = theme.basic.border,
                     .top_title = std::move(top_title),
                     .bottom_title = std::move(bottom_title),
                     .layout = {.width = ui::percent(100), .height = ui::percent(100)},
                     .children = ui::elements(std::move(content))});
}

KeyTable select_keys(ui::State<widgets::ListState> state, std::size_t count, ui::MoveFunction<void()> on_enter) {
  using Kind = term::KeyCode::Kind;
  return KeyTable()
      .on({Key::named(Kind::Down), Key::ch('j')}, "选择下一个", "J / ▼",
          [state, count]() mutable {
            state.write([&](widgets::ListState& s) { s.selected = select_row_below(s.selected, count); });
          })
      .on({Key::named(Kind::Up), Key::ch('k')}, "选择上一个", "K / ▲",
          [state, count]() mutable {
            state.write([&](widgets::ListState& s) { s.selected = select_row_above(s.selected, count); });
          })
      .on({Key::named(Kind::Enter)}, "确认选择", "Enter", std::move(on_enter));
}

KeyShortcutInfo select_shortcuts() { return select_keys({}, 0, {}).shortcuts(); }

}  // namespace scrivly
