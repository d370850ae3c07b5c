#include "hooks/use_keys.h"

#include <algorithm>

namespace scrivly {

KeyTable& KeyTable::on(std::initializer_list<Key> keys, std::string_view description, std::string_view label,
                       ui::MoveFunction<void()> action) & {
  bindings_.push_back(KeyBinding{std::vector<Key>(keys), std::string(description), std::string(label), std::move(action)});
  return *this;
}

KeyShortcutInfo KeyTable::shortcuts() const {
  std::vector<KeyShortcut> pairs;
  for (const KeyBinding& binding : bindings_)
    if (!binding.description.empty()) pairs.push_back({binding.description, binding.label});
  return KeyShortcutInfo(std::move(pairs));
}

bool KeyTable::dispatch(const term::Event& event) const {
  const term::KeyEvent* key = term::as_key(event);
  if (!key || !key->is_press()) return false;
  for (const KeyBinding& binding : bindings_) {
    if (std::none_of(binding.keys.begin(), binding.keys.end(), [&](const Key& k) { return k.matches(*key); })) continue;
    if (binding.action) binding.action();
    return true;
  }
  return false;
}

KeyShortcutInfo use_keys(ui::Hooks& hooks, KeysActive active, KeyTable table) {
  KeyShortcutInfo help = table.shortcuts();
  hooks.use_events([active = std::move(active), table = std::move(table)](const term::Event& event) {
    if (term::as_key(event) && active()) table.dispatch(event);
  });
  return help;
}

}  // namespace scrivly
