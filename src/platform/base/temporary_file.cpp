#include "platform/base/temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace scrivly {

UniqueFd create_temporary_file(std::string& path_template) {
#if defined(_GNU_SOURCE) || defined(__APPLE__)
  // In one call: no window in which another thread's exec inherits the descriptor.
  return UniqueFd(::mkostemp(path_template.data(), O_CLOEXEC));
#else
  UniqueFd fd(::mkstemp(path_template.data()));
  if (fd && ::fcntl(fd.get(), F_SETFD, FD_CLOEXEC) != 0) {
    ::unlink(path_template.c_str());
    return UniqueFd();
  }
  return fd;
#endif
}

}  // namespace scrivly
