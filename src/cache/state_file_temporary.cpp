#include "cache/state_file_temporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <vector>

#include "cache/data_dir.h"
#include "cache/state_file.h"
#include "platform/base/temporary_file.h"

namespace scrivly {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMarker = ".scrivly-tmp-";
constexpr std::string_view kUniqueSuffix = "XXXXXX";

std::string temporary_pattern(const fs::path& target) {
  // The id is read at every save: a forked writer must not use its parent's.
  return target.string() + std::string(kMarker) + std::to_string(::getpid()) + "-" + std::string(kUniqueSuffix);
}

// The writer's process id in a temporary file's name, or 0 when the name is not one.
pid_t writer_of(std::string_view name) {
  const std::size_t marker = name.rfind(kMarker);
  if (marker == std::string_view::npos || marker == 0) return 0;
  std::string_view rest = name.substr(marker + kMarker.size());
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || rest.size() - dash - 1 != kUniqueSuffix.size()) return 0;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
  if (error != std::errc() || end != rest.data() + dash || pid <= 0) return 0;
  return pid;
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// The names in the open folder `dir_fd` (which stays open).
std::vector<std::string> entries_of(int dir_fd) {
  std::vector<std::string> names;
  const int own = ::dup(dir_fd);
  if (own < 0) return names;
  std::unique_ptr<DIR, DirCloser> stream(::fdopendir(own));
  if (!stream) {
    ::close(own);
    return names;
  }
  ::rewinddir(stream.get());  // the copy shares its reading position with `dir_fd`
  while (dirent* entry = ::readdir(stream.get())) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  return names;
}

UniqueFd open_folder(const fs::path& path) {
  return UniqueFd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// The folder `name` in the open folder `dir_fd`; nothing when `name` is a link or not a folder.
UniqueFd open_subfolder(int dir_fd, const std::string& name) {
  return UniqueFd(::openat(dir_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// Removes `name` in the open folder `dir_fd` when it is a stale temporary regular file. Links are
// never followed: the name is looked at and removed relative to the folder itself.
void remove_if_stale(int dir_fd, const std::string& name) {
  if (!is_stale_state_temporary(name)) return;
  struct stat status{};
  if (::fstatat(dir_fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode)) {
    ::unlinkat(dir_fd, name.c_str(), 0);
  }
}

// Stale temporaries of the state file a symbolic link resolves to, when that lies in another
// folder: the ones a save through the link made. A link to a folder names no state file.
void remove_stale_beside_link_target(const fs::path& dir, int dir_fd, const std::string& name) {
  struct stat status{};
  if (::fstatat(dir_fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(status.st_mode)) return;
  auto target = resolve_symbolic_links(dir / name);
  if (!target.ok()) return;
  struct stat target_status{};
  if (::lstat(target->c_str(), &target_status) == 0 && !S_ISREG(target_status.st_mode)) return;
  const UniqueFd target_dir = open_folder(target->parent_path());
  if (!target_dir) return;
  struct stat target_dir_status{};
  struct stat dir_status{};
  if (::fstat(target_dir.get(), &target_dir_status) != 0 || ::fstat(dir_fd, &dir_status) != 0) return;
  if (target_dir_status.st_dev == dir_status.st_dev && target_dir_status.st_ino == dir_status.st_ino) return;
  const std::string prefix = target->filename().string() + std::string(kMarker);
  for (const std::string& entry : entries_of(target_dir.get())) {
    if (entry.starts_with(prefix)) remove_if_stale(target_dir.get(), entry);
  }
}

void remove_stale_in_folder(const fs::path& dir, int dir_fd) {
  for (const std::string& name : entries_of(dir_fd)) {
    remove_if_stale(dir_fd, name);
    remove_stale_beside_link_target(dir, dir_fd, name);
  }
}

}  // namespace

StateTemporaryFile::StateTemporaryFile(const fs::path& target) : path_(temporary_pattern(target)) {
  fd_ = create_temporary_file(path_);
  created_ = valid();
}

StateTemporaryFile::~StateTemporaryFile() {
  fd_.reset();
  if (created_ && !kept_) ::unlink(path_.c_str());
}

bool is_stale_state_temporary(std::string_view file_name) {
  const pid_t writer = writer_of(file_name);
  if (writer == 0 || writer == ::getpid()) return false;
  return ::kill(writer, 0) != 0 && errno == ESRCH;
}

void remove_stale_state_temporaries_in(const fs::path& dir) {
  const UniqueFd dir_fd = open_folder(dir);
  if (dir_fd) remove_stale_in_folder(dir, dir_fd.get());
}

void remove_stale_state_temporaries() {
  auto dir = data_dir();
  if (!dir.ok()) return;
  const UniqueFd dir_fd = open_folder(*dir);
  if (!dir_fd) return;
  remove_stale_in_folder(*dir, dir_fd.get());
  for (const std::string& name : entries_of(dir_fd.get())) {
    const UniqueFd folder = open_subfolder(dir_fd.get(), name);
    if (folder) remove_stale_in_folder(*dir / name, folder.get());
  }
}

}  // namespace scrivly
