#include "cache/novel_cache_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "cache/data_dir.h"
#include "cache/md5.h"
#include "cache/state_file.h"

namespace scrivly {

namespace {

class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

AppResult<std::filesystem::path> novel_cache_folder(std::string_view name) {
  SCRIVLY_TRY_ASSIGN(std::filesystem::path dir, data_dir());
  dir /= std::string(name);
  struct stat status{};
  if (::stat(dir.c_str(), &status) != 0) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) return err(AppError(IoError::from_errno(error.value())));
  }
  return dir;
}

std::filesystem::path novel_cache_file(const std::filesystem::path& folder, std::string_view key) {
  return folder / (md5_hex(key) + ".json");
}

AppResult<std::string> read_novel_cache_text(const std::filesystem::path& path) {
  ReadOnlyFile file(path);
  if (file.fd() < 0) return err(AppError(IoError::last_os_error()));
  std::string text;
  char buffer[1 << 16];
  while (true) {
    ssize_t got = ::read(file.fd(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      // Opened but not readable (a folder in the file's place): the reader's failure.
      return err(unreadable_state_file(IoError::last_os_error()));
    }
    if (got == 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace scrivly
