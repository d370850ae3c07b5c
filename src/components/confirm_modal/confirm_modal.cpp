/*
 * Draws a yes/no dialog and binds its keys. One focus flag, kept in hook state, is shared by the
 * drawing, which colours one of the two buttons, and by the key table, where Left and Right flip
 * it and Enter reads it. The same table also supplies the help rows, so keys and help cannot drift
 * apart.
 */
#include "components/confirm_modal/confirm_modal.h"

#include <memory>

#include "hooks/use_keys.h"
#include "hooks/use_theme.h"

namespace scrivly {

namespace {

using Kind = term::KeyCode::Kind;
using widgets::Alignment;
using widgets::Style;

// The three rows are a border line, the label and a border line. Without a focus colour the border
// keeps the default style, which marks the button as unfocused.
ui::Element button(const char* label, std::optional<widgets::Color> focus_color) {
  return ui::border({.style = focus_color ? Style{}.with_fg(*focus_color) : Style{},
                     .layout = {.width = ui::cells(10), .height = ui::cells(3)},
                     .children = ui::elements(ui::text({.text = widgets::Text(widgets::Line(label)),
                                                        .alignment = Alignment::Center}))});
}

KeyTable confirm_keys(ui::State<bool> confirm_focused, std::shared_ptr<ui::Handler<void()>> on_confirm,
                      std::shared_ptr<ui::Handler<void()>> on_cancel, const ConfirmKeyHelp& help) {
  // Enter reads the flag inside its handler, when the key is pressed: false runs `on_cancel`, true
  // runs `on_confirm`.
  return KeyTable()
      .on({Key::ch('y'), Key::ch('Y')}, help.confirm, "Y", [on_confirm] { (*on_confirm)(); })
      .on({Key::ch('n'), Key::ch('N'), Key::named(Kind::Esc)}, help.cancel, "N", [on_cancel] { (*on_cancel)(); })
      .on({Key::named(Kind::Left), Key::named(Kind::Right)}, "切换确定/取消", "◄ / ►",
          [confirm_focused]() mutable { confirm_focused.set(!confirm_focused.get()); })
      .on({Key::named(Kind::Enter)}, "确认选中", "Enter",
          [confirm_focused, on_confirm, on_cancel] { (confirm_focused.get() ? *on_confirm : *on_cancel)(); });
}

}  // namespace

// State and handlers are null because only the help rows are taken; running this table's bindings
// would dereference the null pointers.
KeyShortcutInfo confirm_modal_shortcuts(const ConfirmKeyHelp& help) { return confirm_keys({}, {}, {}, help).shortcuts(); }

ui::Element ConfirmModal(ui::Hooks& hooks, ConfirmModalProps props) {
  const ThemeConfig theme = use_theme(hooks);
  // False means "取消" has the focus, so Enter on an untouched dialog cancels.
  ui::State<bool> confirm_focused = hooks.use_state(false);
  // Both actions are wanted by two bindings each; they share one handler.
  auto on_confirm = std::make_shared<ui::Handler<void()>>(std::move(props.on_confirm));
  auto on_cancel = std::make_shared<ui::Handler<void()>>(std::move(props.on_cancel));
  // Called while the dialog is closed too, with `open` as the switch, so the sequence of hook
  // calls does not depend on it.
  use_keys(hooks, props.open, confirm_keys(confirm_focused, on_confirm, on_cancel, props.help));

  const bool focused = confirm_focused.get();
  ui::Element question = ui::text({.text = widgets::Text(widgets::Line(std::move(props.content))),
                                   .alignment = Alignment::Center,
                                   .style = theme.warningModal.text,
                                   .layout = {.width = ui::percent(100), .margin = ui::Edges::symmetric(2, 2)}});
  ui::Element buttons = ui::view({.width = ui::percent(100),
                                  .height = ui::cells(3),
                                  .direction = ui::FlexDirection::Row,
                                  .justify = ui::Justify::SpaceAround},
                                 ui::elements(button("取消", focused ? std::nullopt : std::optional(theme.colors.primaryColor)),
                                              button("确认", focused ? std::optional(theme.colors.errorColor) : std::nullopt)));
  ui::Element box = ui::border(
      {.border_style = theme.warningModal.border,
       .top_title = widgets::Line(std::move(props.title), theme.warningModal.border_title).aligned(Alignment::Center),
       .layout = {.width = ui::percent(100), .height = ui::percent(100)},
       .children = ui::elements(std::move(question), std::move(buttons))});
  // Ten rows less two of border leave eight; the buttons take three and the question's margins
  // four, which leaves one row for the question.
  return ui::modal({.open = props.open,
                    .width = ui::percent(50),
                    .height = ui::cells(10),
                    .style = Style{}.with_modifier(widgets::Modifier::DIM),
                    .children = ui::elements(std::move(box))});
}

}  // namespace scrivly
