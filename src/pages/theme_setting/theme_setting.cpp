/*
 * Lists the theme's colour slots, opens a picker for the chosen one and offers a reset of the
 * whole theme. The optional slot in editing_color_kind drives the page: while it is set, the
 * picker takes the place of the key help and the list's keys are off. A slot is turned into a
 * pointer to a ThemeColors member, through which the rows read the colour and the picker's handler
 * changes it. A changed theme comes back through the shared theme state and is drawn by the next
 * render.
 */
#include "pages/theme_setting/theme_setting.h"

#include <memory>
#include <optional>
#include <vector>

#include "app_base/dialogs/shortcut_info.h"
#include "components/confirm_modal/confirm_modal.h"
#include "components/list_select/list_select.h"
#include "hooks/use_keys.h"
#include "hooks/use_text_entry.h"
#include "hooks/use_theme.h"
#include "pages/theme_setting/select_color.h"
#include "theme/theme_actions.h"
#include "platform/widgets/block.h"
#include "platform/widgets/paragraph.h"

namespace scrivly {

namespace {

using Kind = term::KeyCode::Kind;

// Draws one slot as a box titled with the slot's name, with the colour's text written in that
// colour. It keeps its own copy of the theme, so a row shows the theme it was built with until the
// list is rebuilt.
class ThemeColorRow final : public ListItemWidget {
 public:
  ThemeColorRow(ThemeColorKind kind, const ThemeConfig& theme, bool selected)
      : kind_(kind), theme_(theme), selected_(selected) {}

  void draw(widgets::Rect area, widgets::Buffer& buffer) const override {
    widgets::Block block = widgets::Block::bordered()
                               .border_set(widgets::BorderSet::PLAIN)
                               .title(widgets::Line(theme_color_name(kind_), theme_.basic.border_title));
    if (selected_) block.style(theme_.selected);
    block.draw(area, buffer);
    // The slot selects a member pointer, which is applied to this row's colours: Error reads
    // theme_.colors.errorColor.
    const Color color = theme_.colors.*theme_color_field(kind_);
    widgets::Paragraph(widgets::Text(widgets::Line(widgets::Span(widgets::to_string(color), widgets::Style{}.with_fg(color)))))
        .alignment(widgets::Alignment::Center)
        .draw(block.inner(area), buffer);
  }

 private:
  ThemeColorKind kind_;
  ThemeConfig theme_;
  bool selected_;
};

ItemBuilder theme_color_row(ThemeConfig theme) {
  return [theme = std::move(theme)](const ListItemContext& context) {
    // The index must be within kThemeColorKinds, as at() throws otherwise. The height 3 is one
    // text line plus the two border lines.
    return BuiltItem{std::make_shared<ThemeColorRow>(kThemeColorKinds.at(context.index), theme, context.is_selected), 3};
  };
}

// The page's own keys while the colour picker is closed: d asks to reset the theme, i shows the
// key help; Esc closes the picker.
KeyTable theme_page_keys(ui::State<std::optional<ThemeColorKind>> editing_color_kind, ui::State<bool> show_reset_confirm,
                         ui::State<bool> show_help) {
  // Reads the state when a key is pressed, not when the table is built, so the test is right even
  // if the picker has opened or closed since.
  auto picker_closed = [editing_color_kind] { return !editing_color_kind.get().has_value(); };
  return KeyTable()
      .on({Key::named(Kind::Esc)},
          [picker_closed, editing_color_kind]() mutable {
            // Clearing the slot is what closes the picker; with no slot set, Esc does nothing
            // here.
            if (!picker_closed()) editing_color_kind.set(std::nullopt);
          })
      .on({Key::ch('D'), Key::ch('d')}, "重置主题", "D",
          [picker_closed, show_reset_confirm]() mutable {
            // Ignored while the picker is open, where the letter d may be part of a typed colour
            // name such as "Red". Pressing d again closes the dialog.
            if (picker_closed()) show_reset_confirm.set(!show_reset_confirm.get());
          })
      .on({Key::ch('I'), Key::ch('i')}, [picker_closed, show_help]() mutable {
        if (picker_closed()) show_help.set(!show_help.get());
      });
}

}  // namespace

const char* theme_color_name(ThemeColorKind kind) {
  switch (kind) {
    case ThemeColorKind::Text: return "Text Color";
    case ThemeColorKind::Primary: return "Primary Color";
    case ThemeColorKind::Warning: return "Warning Color";
    case ThemeColorKind::Error: return "Error Color";
    case ThemeColorKind::Success: return "Success Color";
    case ThemeColorKind::Info: return "Info Color";
  }
  // Reached only for a value that is none of the enumerators.
  return "";
}

// Returns a member pointer rather than a colour, so one mapping serves both reading and changing a
// slot. A new kind needs a case here and in theme_color_name; without one it would fall through to
// the text colour.
Color ThemeColors::*theme_color_field(ThemeColorKind kind) {
  switch (kind) {
    case ThemeColorKind::Text: return &ThemeColors::textColor;
    case ThemeColorKind::Primary: return &ThemeColors::primaryColor;
    case ThemeColorKind::Warning: return &ThemeColors::warningColor;
    case ThemeColorKind::Error: return &ThemeColors::errorColor;
    case ThemeColorKind::Success: return &ThemeColors::successColor;
    case ThemeColorKind::Info: return &ThemeColors::infoColor;
  }
  return &ThemeColors::textColor;
}

// The table is built on empty states just to read its descriptions; the handlers are not called.
KeyShortcutInfo theme_setting_shortcuts() { return list_select_shortcuts().then(theme_page_keys({}, {}, {}).shortcuts()); }

ui::Element ThemeSetting(ui::Hooks& hooks) {
  ui::State<bool> show_help = hooks.use_state(false);
  ui::State<std::optional<ThemeColorKind>> editing_color_kind = hooks.use_state(std::optional<ThemeColorKind>{});
  ui::State<bool> show_reset_confirm = hooks.use_state(false);
  ThemeState theme_state = hooks.use_context<ThemeState>();

  // The page's keys stay registered whichever dialog is open, so the handlers themselves check for
  // the picker.
  const KeyShortcutInfo page_keys =
      use_keys(hooks, true, theme_page_keys(editing_color_kind, show_reset_confirm, show_help));

  const ThemeConfig theme = theme_state.get();
  // The slot and the flags are read once, so the list, the dialogs and the picker of this render
  // agree with each other.
  const std::optional<ThemeColorKind> slot = editing_color_kind.get();
  const bool help_open = show_help.get();
  const bool reset_open = show_reset_confirm.get();
  // The list gives up its keys while the picker, the help or the reset dialog is open, so one key
  // press does not also move the highlight behind it.
  ui::Element list = ui::component<ListSelect<ThemeColorKind>>(
      {.items = std::vector<ThemeColorKind>(kThemeColorKinds.begin(), kThemeColorKinds.end()),
       .render_item = theme_color_row(theme),
       .on_select = [editing_color_kind](ThemeColorKind kind) mutable { editing_color_kind.set(kind); },
       .initial_selected = 0,
       .is_editing = !slot && !help_open && !reset_open,
       .top_title = widgets::Line("主题设置"),
       .empty_message = "",
       .loading = false,
       .loading_tip = "加载中..."});
  // The picker exists only while a slot is chosen, hence the constant `.open = true`. The handler
  // captures the member pointer by value: it clears the slot first and could no longer look the
  // field up from the state.
  ui::Element help_or_picker =
      slot ? ui::component<SelectColor>({.on_select =
                                             [theme_state, editing_color_kind, field = theme_color_field(*slot)](
                                                 Color color) mutable {
                                               // Closed first: once the colour shows, the picker is gone.
                                               editing_color_kind.set(std::nullopt);
                                               change_theme_color(theme_state, field, color);
                                             },
                                         .color = theme.colors.*theme_color_field(*slot),
                                         .open = true})
           : ui::component<ShortcutInfo>({.key_shortcut_info = list_select_shortcuts().then(page_keys), .open = help_open});
  // Cancelling clears the flag here, while confirming passes it to reset_theme together with the
  // theme state.
  ui::Element confirm = ui::component<ConfirmModal>(
      {.title = "重置主题",
       .content = "是否确定要重置主题？",
       .open = reset_open,
       .on_confirm = [theme_state, show_reset_confirm] { reset_theme(theme_state, show_reset_confirm); },
       .on_cancel = [show_reset_confirm]() mutable { show_reset_confirm.set(false); }});
  return ui::fragment(ui::elements(std::move(list), std::move(help_or_picker), std::move(confirm)));
}

}  // namespace scrivly
