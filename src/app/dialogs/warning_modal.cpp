/*
 * Draws a modal message box and handles its keys, with is_error choosing the title, hint, styles
 * and closing key together. WarningModal registers handle_warning_key with copies of what it
 * needs, so the key handling does not depend on the drawn elements. The hint texts in dialog_kind
 * name the keys that handle_warning_key tests, and the two must be changed together.
 */
#include "app/dialogs/warning_modal.h"

#include "hooks/use_theme.h"

namespace scrivly {

using widgets::Modifier;

namespace {

// The styles member refers into the theme passed to dialog_kind, so a DialogKind must not outlive
// that theme.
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

void handle_warning_key(const term::Event& event, bool is_error, const ui::Handler<void()>& on_close,
                        const ui::ExitHandle& exit) {
  const term::KeyEvent* key = term::as_key(event);
  if (!key || !key->is_press()) return;
  if (!is_error) {
    if (key->is(term::KeyCode::Kind::Esc)) on_close();
    return;
  }
  if (!key->is_char('q')) return;
  if (on_close.is_default()) {
    exit.request();
  } else {
    on_close();
  }
}

ui::Element WarningModal(ui::Hooks& hooks, WarningModalProps props) {
  const ThemeConfig theme = use_theme(hooks);
  // Only on_close is moved out of props; is_error, message and open are still read below.
  hooks.use_events([is_error = props.is_error, on_close = std::move(props.on_close), exit = hooks.use_exit()](
                       const term::Event& event) { handle_warning_key(event, is_error, on_close, exit); });

  const DialogKind kind = dialog_kind(props.is_error, theme);
  ui::Element message = ui::text({.text = widgets::Text::raw(props.message),
                                  .alignment = widgets::Alignment::Center,
                                  .layout = {.width = ui::percent(100), .height = ui::percent(100)}});
  // DIM is taken off the border style because the modal around it is styled with DIM.
  ui::Element box = ui::border({.border_style = kind.styles.border.without_modifier(Modifier::DIM),
                                .top_title = widgets::Line(kind.title, kind.styles.border_title),
                                .bottom_title = widgets::Line(kind.hint, kind.styles.border_info),
                                .padding = ui::Edges::all(1),
                                .layout = {.width = ui::percent(100), .height = ui::percent(100)},
                                .children = ui::elements(std::move(message))});
  return ui::modal({.open = props.open,
                    .width = ui::percent(50),
                    .height = ui::cells(6),
                    .style = widgets::Style{}.with_modifier(Modifier::DIM),
                    .children = ui::elements(std::move(box))});
}

}  // namespace scrivly
