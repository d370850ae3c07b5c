#pragma once
// SettingPanel: the titled box every row of the read-aloud settings draws itself in. An inactive
// row is dim (the theme's border style); the focused row of an active panel gets the highlight
// colour on its lines and undimmed text.

#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace scrivly {

struct SettingPanelProps {
  std::string title{};
  std::string info{};
  std::vector<ui::Element> children{};
  bool is_active = false;
};

// The height of a row box holding one line.
inline constexpr std::uint16_t kSettingRowHeight = 3;

ui::Element SettingPanel(ui::Hooks& hooks, SettingPanelProps props);

}  // namespace scrivly
