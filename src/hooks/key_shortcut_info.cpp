#include "hooks/key_shortcut_info.h"

namespace scrivly {

KeyShortcutInfo::KeyShortcutInfo(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
  pairs_.reserve(pairs.size());
  for (const auto& [description, key] : pairs) pairs_.push_back({std::string(description), std::string(key)});
}

}  // namespace scrivly
