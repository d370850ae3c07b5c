#pragma once
// Finding the novel files (extension exactly "txt") under a path: one file, or the tree of a
// folder that keeps only novel files and the folders holding one at some depth, folders first,
// then by name byte for byte.

#include <compare>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/general_error.h"
#include "platform/base/result.h"

namespace scrivly {

struct FileNode {
  std::string id;     // the entry's full path
  std::string label;  // its name (invalid UTF-8 replaced), the whole path when it has none
  std::vector<FileNode> children;  // a folder's kept entries, in display order; empty for a file

  friend bool operator==(const FileNode&, const FileNode&) = default;
};

struct FileListFile {
  std::string path;
  friend bool operator==(const FileListFile&, const FileListFile&) = default;
};
using FileTreeNodes = std::vector<FileNode>;
// File: one novel file; Tree: the top-level nodes of a scanned folder.
using FileList = std::variant<FileListFile, FileTreeNodes>;

// Whether the file name's extension (after its last ".", which must not be its first character)
// is exactly "txt".
bool has_novel_extension(const std::filesystem::path& path);

// A relative path is taken from the working directory. A regular file (links followed) is File
// when it has the extension "txt", else the error "不支持的文件类型"; anything else is scanned as
// a folder. Every error is the scan's, with its text.
Result<FileList, GeneralError> get_file_list(const std::string& path);

// The kept entries of `folder`. Any folder that cannot be read, anywhere below, fails the scan;
// a folder already on the way down from `folder` (a link back to a parent) is skipped.
Result<FileTreeNodes, GeneralError> scan_novel_dir(const std::filesystem::path& folder);

// Folders (links followed) before everything else, otherwise by path component by component,
// each byte by byte.
std::strong_ordering compare_file_entries(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace scrivly
