#pragma once
// SelectFile: the page of local novel files ("/select-file"). It scans a folder (the route's
// path, else the working directory) for novel files and shows them as a tree; s types another
// path to scan; Enter on a file opens it in the reading page. An accepted path is remembered as
// the history's local_path; a failed scan opens the error dialog.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "components/search_input/search_input.h"
#include "file_list/file_list.h"
#include "hooks/key_shortcut_info.h"
#include "platform/ui/ui.h"

namespace scrivly {

// The path input's check: "路径不存在", "文件格式不正确" for a file without the extension "txt".
Validation validate_novel_path(const std::string& text);

// Whether the path input accepts `text`: anything the file system can give metadata for.
bool novel_path_exists(const std::string& text);

// The history's local_path for an accepted path: its canonical form, absent when it has none.
std::optional<std::filesystem::path> remembered_local_path(const std::string& text);

// The tree's nodes for a scan result (none before the first scan ends).
std::vector<FileNode> file_tree_items(const std::optional<FileList>& scan_result);

KeyShortcutInfo select_file_shortcuts();

ui::Element SelectFile(ui::Hooks& hooks);

}  // namespace scrivly
