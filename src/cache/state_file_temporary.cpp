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

std::vector<std::string> entries_of(const fs::path& dir) {
  std::vector<std::string> names;
  std::unique_ptr<DIR, DirCloser> stream(::opendir(dir.c_str()));
  if (!stream) return names;
  while (dirent* entry = ::readdir(stream.get())) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  return names;
}

// Removes `dir`/`name` when it is a stale temporary regular file (links are never followed).
void remove_if_stale(const fs::path& dir, const std::string& name) {
  if (!is_stale_state_temporary(name)) return;
  const fs::path path = dir / name;
  struct stat status{};
  if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::unlink(path.c_str());
}

// Stale temporaries of the file a symbolic link resolves to, when that lies in another folder.
void remove_stale_beside_link_target(const fs::path& dir, const std::string& name) {
  const fs::path link = dir / name;
  struct stat status{};
  if (::lstat(link.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return;
  auto target = resolve_symbolic_links(link);
  if (!target.ok()) return;
  const fs::path target_dir = target->parent_path();
  const std::string prefix = target->filename().string() + std::string(kMarker);
  std::error_code same_error;
  if (fs::equivalent(target_dir, dir, same_error)) return;
  for (const std::string& entry : entries_of(target_dir)) {
    if (entry.starts_with(prefix)) remove_if_stale(target_dir, entry);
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
  for (const std::string& name : entries_of(dir)) {
    remove_if_stale(dir, name);
    remove_stale_beside_link_target(dir, name);
  }
}

void remove_stale_state_temporaries() {
  auto dir = data_dir();
  if (!dir.ok()) return;
  remove_stale_state_temporaries_in(*dir);
  for (const std::string& name : entries_of(*dir)) {
    std::error_code error;
    if (fs::is_directory(*dir / name, error)) remove_stale_state_temporaries_in(*dir / name);
  }
}

}  // namespace scrivly
