#pragma once
// A resumable download of one file over http or https (redirects too, never to another scheme).
// The body goes to the partial file, the target's path with ".download" appended, chunk by
// chunk as it arrives. The partial file is locked (flock) for the whole download, so a second
// process downloading the same file fails at once with DownloadBusy and never writes into it.
// Once the body has ended, the partial file is renamed to the target only when its size is the
// announced size of the whole file (Content-Length of a whole answer, the total of Content-Range
// of a partial one); it is flushed first and its folder after. A later start resumes a partial
// file with a Range request.
//
// The response status decides what happens to the partial file before anything is written:
// 206 whose Content-Range starts at the partial file's size continues it; 200 starts it over;
// 416 whose Content-Range total is the partial file's size means it is complete; any other 416
// empties it and asks for the whole file once more; any other status fails with a Status
// HttpError and writes nothing. A body without an announced length is never taken as complete.
// A transfer slower than one byte a second for the stall time fails with a Timeout HttpError.
// Whatever arrived stays in the partial file.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>

#include "platform/base/io_error.h"
#include "platform/base/result.h"
#include "platform/net/http_error.h"
#include "platform/runtime/cancellation_token.h"
#include "platform/runtime/runtime.h"

namespace scrivly::net {

struct DownloadOptions {
  std::chrono::seconds stall_timeout{60};
  std::chrono::milliseconds connect_timeout{30000};
  long max_redirects = 10;
};

// The body ended with fewer (or more) bytes than announced, or with no length announced.
struct DownloadIncomplete {
  std::uint64_t downloaded = 0;
  std::uint64_t total = 0;
};
// The token was cancelled; the transfer has stopped writing.
struct DownloadCancelled {};
// Another process holds the partial file: it is downloading the same file.
struct DownloadBusy {};

using DownloadFailure = std::variant<IoError, HttpError, DownloadIncomplete, DownloadCancelled, DownloadBusy>;

// (downloaded, total): every byte of the target on disk, the partial file's earlier content
// included, and the size the target will have (the bytes already there when no length is
// announced). Called once the response head has arrived, then after every chunk written, on the
// task that awaits download_file.
using DownloadProgress = std::function<void(std::uint64_t downloaded, std::uint64_t total)>;

// The partial file of `target`.
std::filesystem::path partial_path(const std::filesystem::path& target);

// Downloads `url` into `target`, creating its folder when missing. Returns only once the
// transfer has stopped touching the partial file and let go of its lock, also when cancelled.
rt::Awaitable<Result<Unit, DownloadFailure>> download_file(std::string url, std::filesystem::path target,
                                                         DownloadProgress on_progress, rt::CancellationToken token,
                                                         DownloadOptions options = {});

}  // namespace scrivly::net
