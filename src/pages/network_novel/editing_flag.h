#pragma once
// The application-wide "a text input is typed into" flag as these pages read it, and their error
// dialog.

#include <string>
#include <vector>

#include "app/dialogs/warning_modal.h"
#include "hooks/use_text_entry.h"
#include "platform/ui/hooks.h"

namespace scrivly {

// The flag's state; a state of its own (never raised) where no IsEditing is provided.
inline ui::State<bool> use_editing_flag(ui::Hooks& hooks) {
  ui::State<bool> own = hooks.use_state(false);
  const IsEditing* editing = hooks.use_optional_context<IsEditing>();
  return editing ? editing->flag : own;
}

// The error dialog, mounted only while there is an error: a closed dialog would still take 'q'
// (and end the program) while an input of the page is typed into. Goes last among `children`.
inline void add_error_dialog(std::vector<ui::Element>& children, bool has_error, std::string message) {
  if (has_error) children.push_back(ui::component<WarningModal>({.message = std::move(message), .is_error = true, .open = true}));
}

}  // namespace scrivly
