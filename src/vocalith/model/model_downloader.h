#pragma once
// Fetches one model file in the background, resuming its partial file. One downloader per file;
// each start replaces the token (the old one is released, not cancelled), so the owner cancels
// `token()` to stop the download it started last.
//
// At most one download per target runs in the process: a start while one is running for the same
// target does nothing and answers false. on_finished runs when the task ends, in every case,
// after on_error.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/result.h"
#include "platform/net/download.h"
#include "platform/runtime/cancellation_token.h"
#include "vocalith/error/tts_error.h"

namespace scrivly {

class ModelDownloader {
 public:
  ModelDownloader(std::filesystem::path path, std::string url, net::DownloadOptions options = {})
      : path_(std::move(path)), url_(std::move(url)), options_(options) {}

  const std::filesystem::path& path() const { return path_; }
  const std::string& url() const { return url_; }
  const rt::CancellationToken& token() const { return token_; }
  const net::DownloadOptions& options() const { return options_; }

 private:
  friend bool start_download(ModelDownloader&, std::function<void(std::uint64_t, std::uint64_t)>,
                             std::function<void(TtsError)>, std::function<void()>);

  std::filesystem::path path_;
  std::string url_;
  rt::CancellationToken token_;
  net::DownloadOptions options_;
};

struct ModelDownloaders {
  ModelDownloader model;
  ModelDownloader voices;
};

// The downloaders of the model and the voices file, under model_dir(), from model_base_url().
Result<ModelDownloaders, TtsError> model_downloaders();

// `url` into `path` through the partial file, with the download's errors as read-aloud errors:
// IoError, HttpError, OtherError "Download failed" (a file that ended with another size than
// announced, or without one), OtherError "Download already running in another process" (the
// partial file is locked by another reader), Cancel "download".
rt::Awaitable<Result<Unit, TtsError>> download(std::string url, std::filesystem::path path,
                                               net::DownloadProgress on_progress, rt::CancellationToken token,
                                               net::DownloadOptions options = {});

// Starts a download task and returns at once; false when a download of the same target is
// still running (nothing is started then).
bool start_download(ModelDownloader& downloader, std::function<void(std::uint64_t, std::uint64_t)> on_progress,
                    std::function<void(TtsError)> on_error, std::function<void()> on_finished = {});

// Whether a download task for `target` is running in this process.
bool is_downloading(const std::filesystem::path& target);

}  // namespace scrivly
