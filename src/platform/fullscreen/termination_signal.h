#pragma once
// Hang-up, termination and interrupt requests (SIGHUP, SIGTERM, SIGINT) while the terminal is
// taken over. The handler only records the signal and wakes the render loop, which then ends as
// if the user had quit, so the tree's clean-up writes the saved state. Afterwards the handlers
// that were there before come back and pass_on_signal() raises SIGHUP or SIGTERM again: the
// process ends as it would have (or the host's own handler runs). SIGINT is the interrupt key's
// signal and ends the run as Ctrl+C does: it is not passed on (passed_on). A signal that was
// ignored when the watch began (a run under nohup) stays ignored.

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <asio/posix/stream_descriptor.hpp>

#include <memory>

#include "platform/base/io_error.h"
#include "platform/base/result.h"
#include "platform/base/unique_fd.h"

namespace scrivly::fullscreen {

class TerminationWatch {
 public:
  // Installs the handlers; fails when the wake-up pipe cannot be made. One watch at a time.
  static Result<std::unique_ptr<TerminationWatch>, IoError> start(asio::any_io_executor executor);
  // Puts the previous handlers back, unless someone replaced ours meanwhile.
  ~TerminationWatch();
  TerminationWatch(const TerminationWatch&) = delete;
  TerminationWatch& operator=(const TerminationWatch&) = delete;

  // Returns once a watched signal has arrived (at once when one already has). May be abandoned.
  asio::awaitable<void> wait();
  // The first watched signal that arrived, or 0.
  static int received();

 private:
  TerminationWatch(asio::posix::stream_descriptor wake_read, UniqueFd wake_write);

  asio::posix::stream_descriptor wake_read_;
  UniqueFd wake_write_;
};

// Whether the run, once ended by `signal` (0: by no signal), raises it again.
bool passed_on(int signal);

// Raises `signal` again, for the handler now in place (the default one ends the process).
void pass_on_signal(int signal);

}  // namespace scrivly::fullscreen
