/*
 * Builds lists of help pairs, description before key, that own copies of their text; then()
 * changes neither list and appends the argument's pairs, duplicates included.
 */
#include "hooks/key_shortcut_info.h"

namespace scrivly {

KeyShortcutInfo::KeyShortcutInfo(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
  pairs_.reserve(pairs.size());
  for (const auto& [description, key] : pairs) pairs_.push_back({std::string(description), std::string(key)});
}

KeyShortcutInfo KeyShortcutInfo::then(const KeyShortcutInfo& more) const {
  std::vector<KeyShortcut> pairs = pairs_;
  pairs.insert(pairs.end(), more.pairs_.begin(), more.pairs_.end());
  return KeyShortcutInfo(std::move(pairs));
}

}  // namespace scrivly
