/*
 * Wraps the system calls for flushing and reserving storage, retrying fsync and fallocate when a
 * signal interrupts them.
 */
#include "platform/base/durable_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/unique_fd.h"

namespace scrivly {

namespace {

bool interrupted() { return errno == EINTR; }

}  // namespace

Status<IoError> sync_file(int fd) {
#ifdef F_FULLFSYNC
  // If the full flush is refused, plain fsync below decides the result.
  if (::fcntl(fd, F_FULLFSYNC) == 0) return Unit{};
#endif
  while (::fsync(fd) != 0) {
    if (!interrupted()) return err(IoError::last_os_error());
  }
  return Unit{};
}

Status<IoError> sync_folder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which open would reject; it means the current
  // folder.
  const std::filesystem::path opened = folder.empty() ? std::filesystem::path(".") : folder;
  UniqueFd fd(::open(opened.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return err(IoError::last_os_error());
  Status<IoError> synced = sync_file(fd.get());
  if (!synced.ok()) {
    const std::optional<int> code = synced.error().os_code();
    if (code == EINVAL || code == ENOTSUP || code == EBADF) return Unit{};
  }
  return synced;
}

Result<bool, IoError> reserve_file_space(int fd, std::uint64_t size) {
  // fallocate rejects a length of zero as invalid.
  if (size == 0) return true;
  struct rlimit limit{};
  // Tested before any allocation, so a size over the limit fails even where space cannot be
  // reserved; a size equal to the limit passes.
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur) {
    return err(IoError::from_errno(EFBIG));
  }
#ifdef FALLOC_FL_KEEP_SIZE
  while (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0) {
    if (interrupted()) continue;
    // Not an error: the caller learns that nothing was reserved and may still write.
    if (errno == EOPNOTSUPP || errno == ENOSYS) return false;
    return err(IoError::last_os_error());
  }
  return true;
#else
  (void)fd;
  return false;
#endif
}

}  // namespace scrivly
