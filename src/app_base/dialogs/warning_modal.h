#pragma once
// WarningModal: the dialog in which a page shows an error ("错误", left with q) or a warning
// ("警告", left with Esc), over the dimmed page.
//
// Keys (presses only, whether or not the dialog is open, also while an input is typed into): on
// a warning Esc runs on_close; on an error lower-case q runs on_close, or asks the program to
// exit when on_close is the default.

#include <string>

#include "hooks/use_keys.h"
#include "platform/ui/ui.h"

namespace scrivly {

struct WarningModalProps {
  std::string message{};
  ui::Handler<void()> on_close{};
  bool is_error = false;
  bool open = false;
};

ui::Element WarningModal(ui::Hooks& hooks, WarningModalProps props);

// The dialog's keys: Esc on a warning, q on an error.
KeyTable warning_keys(bool is_error, ui::Handler<void()> on_close, ui::ExitHandle exit);

}  // namespace scrivly
