/*
 * Finds the home directory, makes the data directory under it on demand, and deletes directory
 * trees. A deletion opens the parent directory once; remove_entry_at then recurses with a
 * descriptor and a single name at each step.
 */
#include "cache/data_dir.h"

#include "platform/base/home_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace scrivly {

namespace {

// Closes the stream on every return path; closedir also closes the descriptor that the stream took
// over.
struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// Removes the entries of the open directory `dir_fd` and then the directory `name` in `parent_fd`.
// Works on descriptors so that no path below is resolved through a symbolic link.
Result<Unit, IoError> remove_entry_at(int parent_fd, const std::string& name) {
  struct stat status{};
  if (fstatat(parent_fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    // An entry that is already gone counts as removed, so another process deleting at the same
    // time does not fail the call.
    if (errno == ENOENT) return Unit{};
    return err(IoError::last_os_error());
  }
  if (!S_ISDIR(status.st_mode)) {
    if (unlinkat(parent_fd, name.c_str(), 0) != 0 && errno != ENOENT) return err(IoError::last_os_error());
    return Unit{};
  }
  // O_NOFOLLOW makes this fail if the entry was replaced by a link after the fstatat above.
  int dir_fd = openat(parent_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir_fd < 0) return err(IoError::last_os_error());
  std::unique_ptr<DIR, DirCloser> dir(fdopendir(dir_fd));
  if (!dir) {
    // close may change errno, so it is saved first. fdopendir takes the descriptor over only when
    // it succeeds, so here it still has to be closed.
    int saved = errno;
    close(dir_fd);
    return err(IoError::from_errno(saved));
  }
  // The names are collected before anything is deleted, so the deletions cannot disturb the
  // readdir scan.
  std::vector<std::string> children;
  while (dirent* entry = readdir(dir.get())) {
    std::string child = entry->d_name;
    if (child != "." && child != "..") children.push_back(std::move(child));
  }
  for (const auto& child : children) {
    SCRIVLY_TRY(remove_entry_at(dirfd(dir.get()), child));
  }
  // The stream has to stay open until here, because dirfd lends its descriptor to the recursive
  // calls.
  dir.reset();
  if (unlinkat(parent_fd, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) return err(IoError::last_os_error());
  return Unit{};
}

}  // namespace

Result<std::filesystem::path, GeneralError> home_dir() {
  if (std::optional<std::filesystem::path> home = find_home_dir()) return *home;
  return err(GeneralError(kNoHomeDirectory));
}

Result<std::filesystem::path, GeneralError> data_dir() {
  SCRIVLY_TRY_ASSIGN(std::filesystem::path home, home_dir());
  std::filesystem::path dir = home / ".novel";
  struct stat status{};
  if (stat(dir.c_str(), &status) != 0) {
    // State files can hold cookies and tokens: the folder is private to the user.
    if (mkdir(dir.c_str(), 0700) != 0) return err(GeneralError(IoError::last_os_error().display()));
  }
  return dir;
}

Result<Unit, IoError> remove_dir_all_no_follow(const std::filesystem::path& path) {
  struct stat status{};
  // Unlike an entry inside the tree, a missing top path is reported as an error.
  if (lstat(path.c_str(), &status) != 0) return err(IoError::last_os_error());
  if (S_ISLNK(status.st_mode)) {
    if (unlink(path.c_str()) != 0) return err(IoError::last_os_error());
    return Unit{};
  }
  if (!S_ISDIR(status.st_mode)) return err(IoError::from_errno(ENOTDIR));
  std::filesystem::path parent = path.parent_path();
  // A bare name such as "old" has an empty parent path, which open would reject.
  if (parent.empty()) parent = ".";
  int parent_fd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent_fd < 0) return err(IoError::last_os_error());
  auto result = remove_entry_at(parent_fd, path.filename().string());
  close(parent_fd);
  return result;
}

}  // namespace scrivly
