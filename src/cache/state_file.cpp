#include "cache/state_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "cache/data_dir.h"
#include "cache/state_file_temporary.h"
#include "platform/base/durable_file.h"
#include "platform/base/unique_fd.h"

namespace scrivly {

namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinkHops = 40;

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Writes the text from the file's start, in one call where the system takes it whole.
bool write_all_at_start(int fd, std::string_view text) {
  off_t offset = 0;
  while (!text.empty()) {
    ssize_t written = ::pwrite(fd, text.data(), text.size(), offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(written));
    offset += written;
  }
  return true;
}

AppError open_failure() { return AppError(IoError::last_os_error()); }
AppError write_failure() { return AppError(json::Error::io(IoError::last_os_error())); }
AppError write_failure(IoError error) { return AppError(json::Error::io(std::move(error))); }

IoError not_a_regular_file() { return IoError::custom("InvalidInput", "not a regular file"); }

bool readable_kind(mode_t mode) { return S_ISREG(mode) || S_ISDIR(mode); }

// Opens a regular file or a directory for reading. The kind is checked before opening (opening a
// FIFO would wait for a writer, a device may act) and again on the descriptor, in case the path
// was replaced meanwhile; the open does not wait either way.
Result<UniqueFd, IoError> open_for_reading(const fs::path& path) {
  struct stat status{};
  if (::stat(path.c_str(), &status) != 0) return err(IoError::last_os_error());
  if (!readable_kind(status.st_mode)) return err(not_a_regular_file());
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd) return err(IoError::last_os_error());
  if (::fstat(fd.get(), &status) != 0) return err(IoError::last_os_error());
  if (!readable_kind(status.st_mode)) return err(not_a_regular_file());
  return fd;
}

bool make_blocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Overwrites the open regular file with the text: the file stays the same file (its links, owner
// and mode untouched). The storage is reserved first, so a full disk changes nothing; the text is
// then written from the start, padded with spaces (which a JSON reader skips) to the old length,
// and the file is cut to the text's length. Only a kill or a device error during that one write
// leaves the file part new, part old.
AppResult<Unit> overwrite_in_place(int target, const struct stat& status, std::string_view text) {
  auto reserved = reserve_file_space(target, text.size());
  if (!reserved.ok()) return err(write_failure(std::move(reserved).error()));
  const auto old_size = static_cast<std::size_t>(status.st_size);
  std::string padded;
  if (old_size > text.size()) {
    padded.reserve(old_size);
    padded.append(text);
    padded.append(old_size - text.size(), ' ');
  }
  if (!write_all_at_start(target, padded.empty() ? text : std::string_view(padded))) return err(write_failure());
  if (::ftruncate(target, static_cast<off_t>(text.size())) != 0) return err(write_failure());
  auto synced = sync_file(target);
  if (!synced.ok()) return err(write_failure(std::move(synced).error()));
  return Unit{};
}

// Writes into the target itself: a regular file is overwritten as above, a FIFO or a device gets
// the text written into it.
AppResult<Unit> write_in_place(UniqueFd target, const struct stat& status, std::string_view text) {
  if (!make_blocking(target.get())) return err(open_failure());
  if (S_ISREG(status.st_mode)) {
    SCRIVLY_TRY(overwrite_in_place(target.get(), status, text));
  } else if (!write_all(target.get(), text)) {
    return err(write_failure());
  }
  if (target.close_now() != 0) return err(write_failure());
  return Unit{};
}

// Failures of the temporary file's creation or rename after which only writing in place can save
// the file: the folder refuses new files or renames (permissions, a read-only mount). Anything
// else (no space, no quota, no descriptors) fails the save.
bool refused_by_folder(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// Gives the temporary file the target's owner, group and mode (owner first: a change of owner
// may clear the set-id bits). False when that is not allowed.
bool take_identity(int temporary, const struct stat& target) {
  struct stat current{};
  if (::fstat(temporary, &current) != 0) return false;
  if ((current.st_uid != target.st_uid || current.st_gid != target.st_gid) &&
      ::fchown(temporary, target.st_uid, target.st_gid) != 0) {
    return false;
  }
  return ::fchmod(temporary, target.st_mode & 07777) == 0;
}

// Writes the text to a temporary file, renames it over `target` and flushes the folder, so that
// a power loss leaves the old file or the new one. With `existing` (the target's status) the
// temporary file takes the target's identity first, and nullopt means that only writing in place
// keeps the target: its owner cannot be given to a new file, or its folder refuses the temporary
// file or the rename.
std::optional<AppResult<Unit>> replace_by_rename(const fs::path& target, const struct stat* existing,
                                                 std::string_view text) {
  StateTemporaryFile temporary(target);
  if (!temporary.valid()) {
    if (existing && refused_by_folder(errno)) return std::nullopt;
    return AppResult<Unit>(err(open_failure()));
  }
  if (existing && !take_identity(temporary.fd().get(), *existing)) return std::nullopt;
  if (!write_all(temporary.fd().get(), text)) return AppResult<Unit>(err(write_failure()));
  auto synced = sync_file(temporary.fd().get());
  if (!synced.ok()) return AppResult<Unit>(err(write_failure(std::move(synced).error())));
  if (temporary.fd().close_now() != 0) return AppResult<Unit>(err(write_failure()));
  if (::rename(temporary.path().c_str(), target.c_str()) != 0) {
    if (existing && refused_by_folder(errno)) return std::nullopt;
    return AppResult<Unit>(err(write_failure()));
  }
  temporary.keep();
  auto folder_synced = sync_folder(target.parent_path());
  if (!folder_synced.ok()) return AppResult<Unit>(err(write_failure(std::move(folder_synced).error())));
  return AppResult<Unit>(Unit{});
}

Result<std::string, IoError> read_link(const fs::path& link) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (length < 0) return err(IoError::last_os_error());
    if (static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), static_cast<std::size_t>(length));
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

AppResult<fs::path> state_file_path(std::string_view name) {
  SCRIVLY_TRY_ASSIGN(auto dir, data_dir());
  return dir / std::string(name);
}

Result<std::string, StateFileReadError> read_state_file(const fs::path& path) {
  auto opened = open_for_reading(path);
  if (!opened.ok()) return err(StateFileReadError{false, std::move(opened).error()});
  UniqueFd fd = std::move(opened).value();
  std::string text;
  char buffer[1 << 16];
  while (true) {
    ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return err(StateFileReadError{true, IoError::last_os_error()});
    }
    if (got == 0) return text;
    text.append(buffer, static_cast<size_t>(got));
  }
}

Result<std::optional<std::string>, IoError> read_state_text(const fs::path& path) {
  auto text = read_state_file(path);
  if (text.ok()) return std::optional<std::string>(std::move(text).value());
  if (!text.error().opened) return std::optional<std::string>{};
  return err(std::move(text).error().error);
}

AppError unreadable_state_file(IoError error) { return AppError(json::Error::io(std::move(error))); }

Result<fs::path, IoError> resolve_symbolic_links(fs::path path) {
  for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
    struct stat status{};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    SCRIVLY_TRY_ASSIGN(std::string link, read_link(path));
    fs::path next(link);
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return err(IoError::from_errno(ELOOP));
}

AppResult<Unit> write_state_text(const fs::path& path, std::string_view text) {
  auto resolved = resolve_symbolic_links(path);
  if (!resolved.ok()) return err(AppError(std::move(resolved).error()));
  const fs::path& target = *resolved;
  // Opening the existing target for writing is the permission check; without truncation, so a
  // refused save leaves it whole, and without waiting, so a FIFO with no reader fails at once.
  UniqueFd existing(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
  if (!existing) {
    if (errno != ENOENT) return err(open_failure());
    return *replace_by_rename(target, nullptr, text);
  }
  struct stat status{};
  if (::fstat(existing.get(), &status) != 0) return err(open_failure());
  if (S_ISREG(status.st_mode) && status.st_nlink == 1) {
    if (auto replaced = replace_by_rename(target, &status, text)) return std::move(*replaced);
  }
  return write_in_place(std::move(existing), status, text);
}

}  // namespace scrivly
