#pragma once
// KeyShortcutInfo: a page's (description, key) pairs, in the order of the help panel's rows.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scrivly {

struct KeyShortcut {
  std::string description;
  std::string key;
  friend bool operator==(const KeyShortcut&, const KeyShortcut&) = default;
};

class KeyShortcutInfo {
 public:
  KeyShortcutInfo() = default;
  KeyShortcutInfo(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs);
  explicit KeyShortcutInfo(std::vector<KeyShortcut> pairs) : pairs_(std::move(pairs)) {}

  const std::vector<KeyShortcut>& pairs() const { return pairs_; }
  // These pairs, then `more`'s (a page's own keys, then a component's).
  KeyShortcutInfo then(const KeyShortcutInfo& more) const;
  friend bool operator==(const KeyShortcutInfo&, const KeyShortcutInfo&) = default;

 private:
  std::vector<KeyShortcut> pairs_;
};

}  // namespace scrivly
