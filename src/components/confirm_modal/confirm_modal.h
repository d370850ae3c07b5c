#pragma once
// ConfirmModal: the yes/no dialog a page shows before a destructive action: a box in the middle
// of the dimmed page with the title on its border, the question and the buttons "取消" and
// "确认". The page keeps it in its tree and switches `open`; each action closes it by setting
// the page's flag.
//
// Keys, on presses while open (modifiers not looked at): Enter runs the focused button's action,
// Left or Right moves the focus to the other button, y/Y confirms, n/N and Esc cancel. The
// focus starts on "取消" and stays where it was left for the next opening.

#include <string>

#include "hooks/key_shortcut_info.h"
#include "platform/ui/ui.h"

namespace scrivly {

// How a page words the dialog's y and n keys in its help.
struct ConfirmKeyHelp {
  std::string confirm = "确认";
  std::string cancel = "取消";
};

struct ConfirmModalProps {
  std::string title{};
  std::string content{};
  bool open = false;
  ui::Handler<void()> on_confirm{};
  ui::Handler<void()> on_cancel{};
  ConfirmKeyHelp help{};
};

// The help rows of the dialog's keys, in the help panel's order: y, n, Left/Right, Enter.
KeyShortcutInfo confirm_modal_shortcuts(const ConfirmKeyHelp& help);

ui::Element ConfirmModal(ui::Hooks& hooks, ConfirmModalProps props);

}  // namespace scrivly
