/*
 * Builds the error or warning dialog and the single key that leaves it. The is_error flag selects
 * both the key, in warning_keys, and the title, hint and colours, in dialog_kind, so the hint
 * shown at the bottom must be kept in step with the key that is bound.
 */
#include "app_base/dialogs/warning_modal.h"

#include "hooks/use_theme.h"

namespace scrivly {

using widgets::Modifier;

namespace {

// The styles member refers into the theme passed to dialog_kind, so that theme must outlive this
// object; WarningModal holds it in a local for the whole call.
struct DialogKind {
  const char* title;
  const char* hint;
  const BasicSetting& styles;
};

DialogKind dialog_kind(bool is_error, const ThemeConfig& theme) {
  if (is_error) return {"错误", "按q退出", theme.errorModal};
  return {"警告", "按ESC键继续", theme.warningModal};
}

}  // namespace

KeyTable warning_keys(bool is_error, ui::Handler<void()> on_close, ui::ExitHandle exit) {
  if (!is_error) return KeyTable().on({Key::named(term::KeyCode::Kind::Esc)}, std::move(on_close));
  return KeyTable().on({Key::ch('q')}, [on_close = std::move(on_close), exit] {
    // The test runs when q is pressed. A given on_close replaces the exit request and does not
    // merely precede it.
    if (on_close.is_default()) {
      exit.request();
    } else {
      on_close();
    }
  });
}

ui::Element WarningModal(ui::Hooks& hooks, WarningModalProps props) {
  const ThemeConfig theme = use_theme(hooks);
  // This moves on_close out of props, so code below must not use it.
  use_keys(hooks, true, warning_keys(props.is_error, std::move(props.on_close), hooks.use_exit()), WhileTyping::Act);

  const DialogKind kind = dialog_kind(props.is_error, theme);
  ui::Element message = ui::text({.text = widgets::Text::raw(props.message),
                                  .alignment = widgets::Alignment::Center,
                                  .layout = {.width = ui::percent(100), .height = ui::percent(100)}});
  ui::Element box = ui::border({.border_style = kind.styles.border.without_modifier(Modifier::DIM),
                                .top_title = widgets::Line(kind.title, kind.styles.border_title),
                                .bottom_title = widgets::Line(kind.hint, kind.styles.border_info),
                                .padding = ui::Edges::all(1),
                                .layout = {.width = ui::percent(100), .height = ui::percent(100)},
                                .children = ui::elements(std::move(message))});
  // Of the 6 rows, the border takes two and the padding two more, which leaves two for the
  // message.
  return ui::modal({.open = props.open,
                    .width = ui::percent(50),
                    .height = ui::cells(6),
                    .style = widgets::Style{}.with_modifier(Modifier::DIM),
                    .children = ui::elements(std::move(box))});
}

}  // namespace scrivly
