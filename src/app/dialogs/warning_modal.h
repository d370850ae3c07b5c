#pragma once
// WarningModal: the dialog in which a page shows an error ("错误", left with q) or a warning
// ("警告", left with Esc), over the dimmed page.
//
// Keys (presses only, whether or not the dialog is open): on a warning Esc runs on_close; on
// an error lower-case q runs on_close, or asks the program to exit when on_close is the default.

#include <string>

#include "platform/ui/ui.h"

namespace scrivly {

struct WarningModalProps {
  std::string message{};
  ui::Handler<void()> on_close{};
  bool is_error = false;
  bool open = false;
};

ui::Element WarningModal(ui::Hooks& hooks, WarningModalProps props);

// The dialog's key handling, for one key event.
void handle_warning_key(const term::Event& event, bool is_error, const ui::Handler<void()>& on_close,
                        const ui::ExitHandle& exit);

}  // namespace scrivly
