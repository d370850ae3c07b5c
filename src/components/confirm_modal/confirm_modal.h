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

#include "platform/ui/ui.h"

namespace scrivly {

struct ConfirmModalProps {
  std::string title{};
  std::string content{};
  bool open = false;
  ui::Handler<void()> on_confirm{};
  ui::Handler<void()> on_cancel{};
};

ui::Element ConfirmModal(ui::Hooks& hooks, ConfirmModalProps props);

}  // namespace scrivly
