/*
 * Builds a list's key table in two passes over one `bind` helper: the page's help rows, then the
 * four keys again, where those already bound are skipped.
 */
#include "hooks/list_keys.h"

#include <algorithm>
#include <utility>

namespace scrivly {

ListKeyHelp default_list_key_help() {
  return {{ListKey::Down, "选择下一个", "J / ▼"}, {ListKey::Up, "选择上一个", "K / ▲"}, {ListKey::Enter, "确认选择", "Enter"}};
}

KeyTable list_keys(const ListKeyHelp& help, ListKeyActions actions) {
  using Kind = term::KeyCode::Kind;
  KeyTable table;
  std::vector<ListKey> bound;
  const auto bind = [&](ListKey key, const std::string& description, const std::string& label) {
    // A second row for the same key is dropped: its action has already been moved into the table,
    // and use_keys throws on a key bound twice.
    if (std::find(bound.begin(), bound.end(), key) != bound.end()) return;
    bound.push_back(key);
    switch (key) {
      case ListKey::Down: table.on({Key::named(Kind::Down), Key::ch('j')}, description, label, std::move(actions.down)); break;
      case ListKey::Up: table.on({Key::named(Kind::Up), Key::ch('k')}, description, label, std::move(actions.up)); break;
      case ListKey::Enter: table.on({Key::named(Kind::Enter)}, description, label, std::move(actions.enter)); break;
      case ListKey::Mark:
        // Without an action Mark gets no binding, even when a help row names it, so that row is
        // not listed.
        if (actions.mark) table.on({Key::ch(U' '), Key::ch(U'\n')}, description, label, std::move(actions.mark));
        break;
    }
  };
  for (const ListKeyRow& row : help) bind(row.key, row.description, row.label);
  for (ListKey key : {ListKey::Down, ListKey::Up, ListKey::Enter, ListKey::Mark}) bind(key, {}, {});
  return table;
}

}  // namespace scrivly
