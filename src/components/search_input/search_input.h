#pragma once
// SearchInput: the one-line text field: a box three rows high around an InputText. It is modal:
// it takes keys only while `is_active`, starts typing on the lower-case "s" (any modifiers), and
// while typing it holds the application-wide editing flag, so the global and page keys stand
// aside. While typing:
//   Enter   on_submit(text); true ends typing (emptying the text with clear_on_submit), false
//           keeps typing; without on_submit nothing happens
//   Esc     ends typing (emptying the text with clear_on_escape)
//   others  the editing keys of apply_edit_key; on_change(text) when the key changed the text,
//           then `validate` runs on the text (after every key, whether it changed anything or not)
// The check's verdict colours the border and its message stands in the top edge while typing.
// The flag is lowered when the input stops being active or is removed while typing.
//
// The text takes over `value` on the first render and whenever `value` changes.

#include <string>
#include <string_view>

#include "hooks/key_shortcut_info.h"
#include "platform/ui/ui.h"

namespace scrivly {

struct Validation {
  bool accepted = false;
  std::string message;
};

struct SearchInputProps {
  std::string value{};
  std::string placeholder{};
  ui::Handler<Validation(std::string)> validate{};  // default: no check
  ui::Handler<bool(std::string)> on_submit{};       // default: Enter does nothing
  ui::Handler<void(std::string)> on_change{};       // the text after a key that changed it
  ui::Handler<void()> on_clear{};                   // after the input emptied itself
  bool clear_on_submit = false;
  bool clear_on_escape = false;
  bool is_active = false;
};

// The help row of the key that starts typing ("s"), as a page words what its input is for.
KeyShortcutInfo search_input_shortcuts(std::string_view description);

ui::Element SearchInput(ui::Hooks& hooks, SearchInputProps props);

}  // namespace scrivly
