#pragma once
// A resumable download of one file over http or https (redirects too, never to another scheme).
// The body goes to the partial file, the target's path with ".download" appended, chunk by
// chunk as it arrives; the partial file is renamed to the target once the announced number of
// bytes is on disk. A later start resumes a partial file with a Range request.
//
// The response status decides what happens to the partial file before anything is written:
// 206 whose Content-Range starts at the partial file's size continues it; 200 starts it over;
// any other status fails with a Status HttpError and writes nothing. A body without an
// announced length is never taken as complete. A transfer slower than one byte a second for
// the stall time fails with a Timeout HttpError. Whatever arrived stays in the partial file.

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

using DownloadFailure = std::variant<IoError, HttpError, DownloadIncomplete, DownloadCancelled>;

// (downloaded, total): every byte of the target on disk, the partial file's earlier content
// included, and the size the target will have (the bytes already there when no length is
// announced). Called once the response head has arrived, then after every chunk written, on the
// task that awaits download_file.
using DownloadProgress = std::function<void(std::uint64_t downloaded, std::uint64_t total)>;

// The partial file of `target`.
std::filesystem::path partial_path(const std::filesystem::path& target);

// Downloads `url` into `target`, creating its folder when missing. Returns only once the
// transfer has stopped touching the partial file, also when cancelled.
rt::Awaitable<Result<Unit, DownloadFailure>> download_file(std::string url, std::filesystem::path target,
                                                         DownloadProgress on_progress, rt::CancellationToken token,
                                                         DownloadOptions options = {});

}  // namespace scrivly::net
