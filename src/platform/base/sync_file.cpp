#include "platform/base/sync_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace scrivly {

bool sync_file_to_disk(int fd) {
#if defined(__APPLE__)
  // File systems without F_FULLFSYNC (network shares among them) refuse it: fsync is the most
  // they offer.
  if (::fcntl(fd, F_FULLFSYNC) == 0) return true;
#endif
  return ::fsync(fd) == 0;
}

}  // namespace scrivly
