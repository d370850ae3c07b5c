#pragma once
// ShortcutInfo: the key-help dialog of a page, with a table of the page's keys ("当前页") above
// the keys that work everywhere ("全局"). The page toggles `open` with i.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/ui.h"
#include "platform/widgets/table.h"

namespace scrivly {

struct KeyShortcut {
  std::string description;
  std::string key;
  friend bool operator==(const KeyShortcut&, const KeyShortcut&) = default;
};

// A page's (description, key) pairs, in row order.
class KeyShortcutInfo {
 public:
  KeyShortcutInfo() = default;
  KeyShortcutInfo(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs);

  const std::vector<KeyShortcut>& pairs() const { return pairs_; }

 private:
  std::vector<KeyShortcut> pairs_;
};

// The pairs that work on every page.
const KeyShortcutInfo& global_shortcuts();

// One table row per pair: the description, then the key.
std::vector<widgets::Row> shortcut_rows(const std::vector<KeyShortcut>& pairs);

struct ShortcutInfoProps {
  KeyShortcutInfo key_shortcut_info{};
  bool open = false;
};

ui::Element ShortcutInfo(ui::Hooks& hooks, ShortcutInfoProps props);

}  // namespace scrivly
