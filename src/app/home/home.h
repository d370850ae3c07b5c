#pragma once
// Home: the first page. The program's name in large letters, a one-line description and the
// menu of what the user can do.
//
// Keys: j or Down, k or Up move the selection; Enter opens the selected entry; i shows or hides
// the key help (while it is shown, only i acts).

#include <cstddef>
#include <filesystem>
#include <optional>

#include "hooks/use_keys.h"
#include "platform/ui/ui.h"
#include "platform/widgets/list.h"

namespace scrivly {

inline constexpr const char* kHomeTitle = "终端小说阅读器 (Terminal reader for novel)";

enum class HomeEntry : std::size_t { LocalNovel, NetworkNovel, History, ThemeSetting };
inline constexpr std::size_t kHomeEntryCount = 4;

// The menu text of an entry: "本地小说", "网络小说", "历史记录", "主题设置".
const char* home_entry_label(HomeEntry entry);

// Opens an entry: the local novel entry starts in `local_path` when the history recorded one.
void open_home_entry(ui::RouterHandle router, HomeEntry entry, const std::optional<std::filesystem::path>& local_path);

struct HomeKeyState {
  ui::State<widgets::ListState> menu;
  ui::State<bool> show_help;
};

// The menu's keys, acting while the help panel is closed; the help panel lists them.
KeyTable home_menu_keys(HomeKeyState state, ui::RouterHandle router, std::optional<std::filesystem::path> local_path);

// The page's key handling, for one event: the menu's keys while the help is closed, and i or I.
// `local_path` is the folder recorded in the history.
void handle_home_key(const term::Event& event, HomeKeyState& state, const ui::RouterHandle& router,
                     const std::optional<std::filesystem::path>& local_path);

ui::Element Home(ui::Hooks& hooks);

}  // namespace scrivly
