#pragma once
// use_text_entry: the one owner of the application-wide editing flag. An input that takes typed
// text raises the flag while it is typing (the global keys and the page keys then stand aside),
// and the hook lowers it again when that input stops being active or is removed, so the
// keyboard is never left captured by an input that is gone.
//
//   TextEntry entry = use_text_entry(hooks, props.is_active);
//   if (!entry.typing() && key is 's') entry.start();
//   ... Esc: entry.stop();
//
// The flag is shared: every input sees typing() true while any one of them types. Without an
// IsEditing in the context (a component test) the hook keeps a flag of its own.

#include <utility>

#include "platform/ui/hooks.h"
#include "platform/ui/state.h"

namespace scrivly {

// True while a text input is typed into. Wrapped in a type of its own so that no other
// State<bool> in the context can stand for it.
struct IsEditing {
  ui::State<bool> flag;
};

class TextEntry {
 public:
  TextEntry(ui::State<bool> editing, ui::State<bool> owner) : editing_(std::move(editing)), owner_(std::move(owner)) {}

  // Whether any input is typing (the live value).
  bool typing() const { return editing_.get(); }
  // This input starts typing: raises the flag.
  void start();
  // This input stops typing: lowers the flag.
  void stop();
  // Whether this input raised the flag and has not lowered it.
  bool owns() const { return owner_.get(); }

 private:
  ui::State<bool> editing_;
  ui::State<bool> owner_;  // this input raised the flag and has not lowered it
};

// At every render: lowers the flag when this input raised it and `active` is false; at removal,
// lowers it when this input raised it.
TextEntry use_text_entry(ui::Hooks& hooks, bool active);

}  // namespace scrivly
