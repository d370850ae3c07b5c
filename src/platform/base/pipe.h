#pragma once
// A pipe whose two ends are non-blocking and closed on exec.

#include <utility>

#include "platform/base/io_error.h"
#include "platform/base/result.h"
#include "platform/base/unique_fd.h"

namespace scrivly {

struct Pipe {
  UniqueFd read_end;
  UniqueFd write_end;
};

Result<Pipe, IoError> make_nonblocking_pipe();

namespace detail {
// The form for systems without pipe2: pipe() and then fcntl() on each end.
Result<Pipe, IoError> make_nonblocking_pipe_with_fcntl();
}  // namespace detail

}  // namespace scrivly
