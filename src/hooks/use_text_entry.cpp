/*
 * Raises and lowers an editing flag that inputs can share, with a silent mark in each input
 * recording whether it raised the flag.
 */
#include "hooks/use_text_entry.h"

namespace scrivly {

void TextEntry::start() {
  owner_.set_silent(true);
  editing_.set(true);
}

void TextEntry::stop() {
  owner_.set_silent(false);
  editing_.set(false);
}

TextEntry use_text_entry(ui::Hooks& hooks, bool active) {
  ui::State<bool> own_flag = hooks.use_state(false);
  ui::State<bool> owner = hooks.use_state(false);
  const IsEditing* shared = hooks.use_optional_context<IsEditing>();
  TextEntry entry(shared ? shared->flag : own_flag, owner);
  // Without the owner test, an inactive input would lower a flag another input raised.
  if (!active && entry.owns()) entry.stop();
  hooks.use_on_unmount([entry]() mutable {
    if (entry.owns()) entry.stop();
  });
  return entry;
}

}  // namespace scrivly
