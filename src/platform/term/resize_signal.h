#pragma once
// Watching SIGWINCH. The handler chains to whatever handler was installed before (the host
// process may own the signal), records that a resize happened and writes one byte to a wake-up
// descriptor so a thread blocked in poll() notices.

namespace scrivly::term {

// Installs the handler for as long as the object lives; the previous handler is put back on
// destruction unless someone replaced ours meanwhile. One watcher at a time per process.
class ResizeWatch {
 public:
  explicit ResizeWatch(int wake_fd);
  ~ResizeWatch();
  ResizeWatch(const ResizeWatch&) = delete;
  ResizeWatch& operator=(const ResizeWatch&) = delete;

  // True once for every batch of resizes since the last call.
  static bool take_resize();
};

}  // namespace scrivly::term
