#include "cache/state_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "cache/data_dir.h"

namespace scrivly {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { close_now(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int close_now() {
    int rc = 0;
    if (fd_ >= 0) rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

// A temporary file that is removed unless it was renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& target)
      : path_(target.string() + ".tmp-XXXXXX"), fd_(mkostemp(path_.data(), O_CLOEXEC)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    fd_.close_now();
    if (!kept_) ::unlink(path_.c_str());
  }

  bool valid() const { return fd_.valid(); }
  FileDescriptor& fd() { return fd_; }
  const std::string& path() const { return path_; }
  void keep() { kept_ = true; }

 private:
  std::string path_;
  FileDescriptor fd_;
  bool kept_ = false;
};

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

AppError write_failure() { return AppError(json::Error::io(IoError::last_os_error())); }

}  // namespace

AppResult<std::filesystem::path> state_file_path(std::string_view name) {
  SCRIVLY_TRY_ASSIGN(auto dir, data_dir());
  return dir / std::string(name);
}

Result<std::optional<std::string>, IoError> read_state_text(const std::filesystem::path& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return std::optional<std::string>{};
  std::string text;
  char buffer[1 << 16];
  while (true) {
    ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return err(IoError::last_os_error());
    }
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  return std::optional<std::string>(std::move(text));
}

AppError unreadable_state_file(IoError error) { return AppError(json::Error::io(std::move(error))); }

AppResult<Unit> write_state_text(const std::filesystem::path& path, std::string_view text) {
  TemporaryFile temporary(path);
  if (!temporary.valid()) return err(AppError(IoError::last_os_error()));
  if (!write_all(temporary.fd().get(), text)) return err(write_failure());
  if (::fsync(temporary.fd().get()) != 0) return err(write_failure());
  if (temporary.fd().close_now() != 0) return err(write_failure());
  if (::rename(temporary.path().c_str(), path.c_str()) != 0) return err(write_failure());
  temporary.keep();
  return Unit{};
}

}  // namespace scrivly
