#pragma once
// The keys of a list (Down/j, Up/k, Enter) as one key table, with the help rows a page words for
// them: the rows in the page's order, a key without a row bound but not listed.
//
//   list_keys({{ListKey::Up, "选择上一章", "↑ / K"}, {ListKey::Down, "选择下一章", "↓ / J"}},
//             {.down = ..., .up = ..., .enter = ...});

#include <string>
#include <vector>

#include "hooks/use_keys.h"
#include "platform/ui/move_function.h"

namespace scrivly {

enum class ListKey { Down, Up, Enter, Mark };  // Mark: Space, on lists that mark rows

struct ListKeyRow {
  ListKey key;
  std::string description;
  std::string label;
};
using ListKeyHelp = std::vector<ListKeyRow>;

// 选择下一个 J / ▼, 选择上一个 K / ▲, 确认选择 Enter.
ListKeyHelp default_list_key_help();

struct ListKeyActions {
  ui::MoveFunction<void()> down;
  ui::MoveFunction<void()> up;
  ui::MoveFunction<void()> enter;
  ui::MoveFunction<void()> mark{};  // null: the list marks nothing and Space is not bound
};

// The bindings in the order of `help`'s rows, then the keys it leaves out, unlisted.
KeyTable list_keys(const ListKeyHelp& help, ListKeyActions actions);

}  // namespace scrivly
