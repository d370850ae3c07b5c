#pragma once
// The application-wide "a text input is typed into" flag as a component reads it.

#include "hooks/use_text_entry.h"
#include "platform/ui/hooks.h"
#include "platform/ui/state.h"

namespace scrivly {

// The flag's state; a state of its own (never raised) where no IsEditing is provided.
inline ui::State<bool> use_editing_flag(ui::Hooks& hooks) {
  ui::State<bool> own = hooks.use_state(false);
  const IsEditing* editing = hooks.use_optional_context<IsEditing>();
  return editing ? editing->flag : own;
}

}  // namespace scrivly
