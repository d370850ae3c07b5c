#pragma once
// One thread that drives every transfer of the process through a libcurl multi handle, so that
// network waits never block the runtime's worker threads. Created on first use and kept alive
// for the life of the process, like the runtime.

#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace scrivly::net::detail {

// A configured easy handle plus what must outlive it; the owner fills it, the driver runs it.
struct Transfer {
  virtual ~Transfer() = default;
  virtual CURL* easy() = 0;
  // Called once on the driver thread when the transfer ends (CURLE_OK or the failure), or with
  // CURLE_ABORTED_BY_CALLBACK when it was cancelled.
  virtual void finished(CURLcode result) = 0;
};

class CurlDriver {
 public:
  // The driver of the process; only after load_curl() succeeded.
  static CurlDriver& shared();

  // A fresh transfer id, to register cancellation before the transfer starts.
  std::uint64_t new_id();
  // Starts the transfer under `id`.
  void start(std::uint64_t id, std::shared_ptr<Transfer> transfer);
  // Stops a running transfer, which then finishes with CURLE_ABORTED_BY_CALLBACK. Unknown or
  // finished ids are ignored. Any thread.
  void cancel(std::uint64_t id);

 private:
  CurlDriver();
  ~CurlDriver() = delete;
  struct State;
  void loop();

  std::unique_ptr<State> state_;
};

}  // namespace scrivly::net::detail
