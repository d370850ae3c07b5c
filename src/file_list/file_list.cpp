/*
 * Resolves a path to one novel file or to a sorted tree of the novel files below it. get_file_list
 * completes a relative path and tells a regular file from the rest, scan_novel_dir records the
 * starting folder's identity, and scan_folder recurses depth first, sorting each folder before it
 * descends. Entries are classified with links followed, so a link counts as its target. An error
 * at any depth is passed up through the levels and the partly built tree is dropped.
 */
#include "file_list/file_list.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/base/io_error.h"
#include "platform/text/utf8.h"

namespace scrivly {

namespace {

namespace fs = std::filesystem;

// What an entry is with links followed; nullopt when it cannot be found (a broken link).
std::optional<struct stat> status_of(const fs::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return status;
}

bool is_folder(const fs::path& path) {
  const std::optional<struct stat> status = status_of(path);
  return status && S_ISDIR(status->st_mode);
}

bool is_regular(const fs::path& path) {
  const std::optional<struct stat> status = status_of(path);
  return status && S_ISREG(status->st_mode);
}

GeneralError walk_error(const fs::path& path, const std::error_code& error) {
  return GeneralError("IO error for operation on " + text::decode_utf8_lossy(path.native()) + ": " +
                      IoError::from_errno(error.value()).display());
}

// A path ending in a slash has an empty file name: "/books/" is labelled in full, "/books/a.txt"
// as "a.txt".
std::string label_of(const fs::path& path) {
  const fs::path name = path.filename();
  return text::decode_utf8_lossy(name.empty() ? path.native() : name.native());
}

// Folders first, then by path.
std::strong_ordering entry_order(bool a_folder, const fs::path& a, bool b_folder, const fs::path& b) {
  if (a_folder != b_folder) return a_folder ? std::strong_ordering::less : std::strong_ordering::greater;
  // Comparison goes by component, so "/a/b" comes before "/a-b" although '-' is a lower byte than
  // '/'.
  return a.compare(b) <=> 0;
}

// The status is read once while listing, so the sort sees a fixed answer for each entry; a folder
// test that changed between comparisons would break the consistent order std::sort requires.
struct Entry {
  fs::path path;
  std::optional<struct stat> status;
  bool folder() const { return status && S_ISDIR(status->st_mode); }
};

// Inode numbers repeat across devices, so both are needed to recognise a folder reached by
// different paths.
struct FolderId {
  dev_t device;
  ino_t inode;
  friend bool operator==(const FolderId&, const FolderId&) = default;
};

// on_path holds the folder being scanned and those above it, not every folder visited. A link back
// to one of them is skipped, which ends the recursion, while two links side by side to the same
// outside folder are both listed.
Result<FileTreeNodes, GeneralError> scan_folder(const fs::path& folder, std::vector<FolderId>& on_path) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return err(walk_error(folder, error));
  std::vector<Entry> found;
  for (; entries != fs::directory_iterator(); entries.increment(error)) {
    if (error) return err(walk_error(folder, error));
    found.push_back({entries->path(), status_of(entries->path())});
  }
  // A failed increment leaves the end iterator, so the loop exits before its body runs again and
  // the failure is caught here.
  if (error) return err(walk_error(folder, error));
  std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
    return entry_order(a.folder(), a.path, b.folder(), b.path) < 0;
  });

  FileTreeNodes nodes;
  for (const Entry& entry : found) {
    const fs::path& path = entry.path;
    const std::optional<struct stat>& status = entry.status;
    if (!status) continue;
    if (S_ISDIR(status->st_mode)) {
      const FolderId id{status->st_dev, status->st_ino};
      if (std::find(on_path.begin(), on_path.end(), id) != on_path.end()) continue;
      on_path.push_back(id);
      Result<FileTreeNodes, GeneralError> children = scan_folder(path, on_path);
      // Popped before the error check, so the list is balanced on both outcomes.
      on_path.pop_back();
      if (!children) return err(std::move(children).error());
      // Dropping folders with nothing kept also means that a node without children is a file,
      // which file_tree_items relies on.
      if (children->empty()) continue;
      nodes.push_back({path.string(), label_of(path), std::move(*children)});
    } else if (S_ISREG(status->st_mode) && has_novel_extension(path)) {
      nodes.push_back({path.string(), label_of(path), {}});
    }
  }
  return nodes;
}

}  // namespace

bool has_novel_extension(const std::filesystem::path& path) {
  const std::string name = path.filename().native();
  const std::size_t dot = name.rfind('.');
  // "a.b.txt" passes; ".txt" fails because its dot is at 0, and "a.TXT" because case counts.
  return dot != std::string::npos && dot != 0 && name.compare(dot + 1, std::string::npos, "txt") == 0;
}

Result<FileList, GeneralError> get_file_list(const std::string& path) {
  fs::path full = path;
  // Emptiness is tested before front(), which needs a character. An empty path then names the
  // working directory itself.
  if (path.empty() || path.front() != '/') {
    std::error_code error;
    const fs::path working = fs::current_path(error);
    if (error) return err(GeneralError(IoError::from_errno(error.value()).display()));
    full = working / path;
  }
  if (is_regular(full)) {
    if (!has_novel_extension(full)) return err(GeneralError("不支持的文件类型"));
    return FileList(FileListFile{full.string()});
  }
  Result<FileTreeNodes, GeneralError> nodes = scan_novel_dir(full);
  if (!nodes) return err(std::move(nodes).error());
  return FileList(std::move(*nodes));
}

Result<FileTreeNodes, GeneralError> scan_novel_dir(const std::filesystem::path& folder) {
  std::vector<FolderId> on_path;
  // A folder that cannot be found adds no identity here; opening it in scan_folder then gives the
  // error.
  if (const std::optional<struct stat> status = status_of(folder)) on_path.push_back({status->st_dev, status->st_ino});
  return scan_folder(folder, on_path);
}

std::strong_ordering compare_file_entries(const std::filesystem::path& a, const std::filesystem::path& b) {
  return entry_order(is_folder(a), a, is_folder(b), b);
}

}  // namespace scrivly
