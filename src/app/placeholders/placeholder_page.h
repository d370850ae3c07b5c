#pragma once
// A page whose content is not in this build: one line saying so. The global keys work on it as
// on every page, and i shows the key help.

#include <string>

#include "platform/ui/ui.h"

namespace scrivly {

struct PlaceholderProps {
  std::string name{};  // the page, as the user knows it
};

// "<name>页面尚未实现"
std::string placeholder_text(const std::string& name);

ui::Element PlaceholderPage(ui::Hooks& hooks, PlaceholderProps props);

}  // namespace scrivly
