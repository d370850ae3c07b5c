#pragma once
// A page's error dialog, mounted only while there is an error: a closed WarningModal would still
// take 'q' (and end the program) while an input of the page is typed into.

#include <string>
#include <utility>
#include <vector>

#include "app_base/dialogs/warning_modal.h"
#include "platform/ui/hooks.h"

namespace scrivly {

// Appends the open error dialog to `children` when `has_error`. Goes last among `children`.
inline void add_error_dialog(std::vector<ui::Element>& children, bool has_error, std::string message) {
  if (has_error) children.push_back(ui::component<WarningModal>({.message = std::move(message), .is_error = true, .open = true}));
}

}  // namespace scrivly
