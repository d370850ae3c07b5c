/*
 * Owns one file descriptor and reads through it at explicit offsets, so no read depends on a file
 * position left by another. Opening admits regular files only and then puts the descriptor back
 * into blocking mode for the reads.
 */
#include "novel/novel_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace scrivly {

namespace {

AppError last_io_error() { return AppError(IoError::last_os_error()); }

}  // namespace

AppResult<NovelFile> NovelFile::open(const std::filesystem::path& path) {
  // Opened without waiting, so that a FIFO cannot block the open itself.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return err(last_io_error());
  // Takes ownership at once, so every early return below closes the descriptor.
  NovelFile file(fd);
  struct stat status {};
  if (fstat(fd, &status) != 0) return err(last_io_error());
  // Tested on the open descriptor, not the path, so the file checked is the file read.
  if (!S_ISREG(status.st_mode)) return err(AppError(IoError::custom("InvalidInput", "not a regular file")));
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return err(last_io_error());
  return file;
}

NovelFile& NovelFile::operator=(NovelFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    // Leaves -1 behind so that the other object's destructor closes nothing.
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

NovelFile::~NovelFile() {
  if (fd_ >= 0) ::close(fd_);
}

AppResult<std::uint64_t> NovelFile::size() const {
  struct stat status {};
  if (fstat(fd_, &status) != 0) return err(last_io_error());
  return static_cast<std::uint64_t>(status.st_size);
}

AppResult<std::size_t> NovelFile::read_at(std::uint64_t offset, char* buffer, std::size_t size) const {
  while (true) {
    const ssize_t got = pread(fd_, buffer, size, static_cast<off_t>(offset));
    if (got >= 0) return static_cast<std::size_t>(got);
    // A read interrupted by a signal is tried again; other errors are returned.
    if (errno != EINTR) return err(last_io_error());
  }
}

AppResult<std::string> NovelFile::read_exact_at(std::uint64_t offset, std::size_t size) const {
  std::string bytes(size, '\0');
  std::size_t filled = 0;
  // One read may give fewer bytes than asked: 10 may arrive as 6, then 4 from offset + 6.
  while (filled < size) {
    SCRIVLY_TRY_ASSIGN(std::size_t got, read_at(offset + filled, bytes.data() + filled, size - filled));
    if (got == 0) return err(AppError(IoError::custom("UnexpectedEof", "early eof")));
    filled += got;
  }
  return bytes;
}

}  // namespace scrivly
