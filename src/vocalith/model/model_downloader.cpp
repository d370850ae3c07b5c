/*
 * Runs model downloads as background tasks, at most one per target in the process. A start claims
 * the target's normalized path in a shared set, gives the downloader a fresh token and spawns a
 * task that holds the claim through a TaskEnd. The task awaits the transfer, whose failures are
 * turned into TtsError, and reports an error if there is one. Destroying the TaskEnd then frees
 * the target and calls the finish callback, in that order.
 */
#include "vocalith/model/model_downloader.h"

#include <mutex>
#include <set>

#include "platform/base/overloaded.h"
#include "platform/runtime/task.h"
#include "vocalith/model/model_files.h"

namespace scrivly {

namespace {

// The targets with a download task running, process-wide; other processes are kept out by the
// partial file's lock.
class RunningTargets {
 public:
  // Allocated once and never deleted, so a task that ends during process exit still finds a live
  // mutex and set.
  static RunningTargets& shared() {
    static RunningTargets* targets = new RunningTargets();
    return *targets;
  }
  // Test and insert happen under one lock, so of two simultaneous starts for one target exactly
  // one gets true.
  bool claim(const std::string& target) {
    std::lock_guard lock(mutex_);
    return targets_.insert(target).second;
  }
  void release(const std::string& target) {
    std::lock_guard lock(mutex_);
    targets_.erase(target);
  }
  bool contains(const std::string& target) {
    std::lock_guard lock(mutex_);
    return targets_.count(target) > 0;
  }

 private:
  std::mutex mutex_;
  std::set<std::string> targets_;
};

// Different spellings of one path must give one key: "/a/b/../c" and "/a/c" both become "/a/c".
// Normalizing is purely lexical, so symbolic links are not resolved. If the absolute path can't be
// formed, the path as given is used.
std::string target_key(const std::filesystem::path& target) {
  std::error_code ignored;
  std::filesystem::path absolute = std::filesystem::absolute(target, ignored);
  return (absolute.empty() ? target : absolute).lexically_normal().string();
}

// Takes the failure by value so that the inner I/O or HTTP error can be moved into the result. The
// three failures without a payload type in TtsError become fixed messages.
TtsError from_failure(net::DownloadFailure failure) {
  return std::visit(Overloaded{
                        [](IoError e) { return TtsError(std::move(e)); },
                        [](net::HttpError e) { return TtsError(std::move(e)); },
                        [](net::DownloadIncomplete) { return TtsError::other(kDownloadFailed); },
                        [](net::DownloadCancelled) { return TtsError::cancel(kCancelledDownload); },
                        [](net::DownloadBusy) { return TtsError::other(kDownloadRunningElsewhere); },
                    },
                    std::move(failure));
}

// Releases the target and tells the owner, however the task ends.
class TaskEnd {
 public:
  TaskEnd(std::string target, std::function<void()> on_finished)
      : target_(std::move(target)), on_finished_(std::move(on_finished)) {}
  // Disarms the source, so that of all the objects a claim passes through only the last one
  // releases it.
  TaskEnd(TaskEnd&& other) noexcept
      : target_(std::move(other.target_)), on_finished_(std::move(other.on_finished_)), armed_(std::exchange(other.armed_, false)) {}
  ~TaskEnd() {
    if (!armed_) return;
    // The target is released before the callback runs, so on_finished may start the same download
    // again.
    RunningTargets::shared().release(target_);
    if (on_finished_) on_finished_();
  }

 private:
  std::string target_;
  std::function<void()> on_finished_;
  bool armed_ = true;
};

rt::Awaitable<void> download_task(std::string url, std::filesystem::path path, rt::CancellationToken token,
                                  net::DownloadOptions options,
                                  std::function<void(std::uint64_t, std::uint64_t)> on_progress,
                                  std::function<void(TtsError)> on_error, TaskEnd end) {
  // Moved into a local because a coroutine's locals are destroyed when its body ends, whereas its
  // parameters live until the frame is destroyed. A task dropped before it gets here still
  // releases the target through the parameter.
  TaskEnd ending = std::move(end);
  // Named locals, not temporaries inside the co_await expressions (g++ 12).
  auto work = download(std::move(url), std::move(path), std::move(on_progress), std::move(token), options);
  Result<Unit, TtsError> result = co_await std::move(work);
  // Runs while `ending` is still alive, which is what puts on_error before on_finished.
  if (!result.ok() && on_error) on_error(std::move(result).error());
}

}  // namespace

Result<ModelDownloaders, TtsError> model_downloaders() {
  // Without a home folder the error is returned here and no downloader is made.
  SCRIVLY_TRY_ASSIGN(std::filesystem::path folder, model_dir());
  // The file names are appended with no separator, so the base address must bring its own trailing
  // slash.
  const std::string base = model_base_url();
  return ModelDownloaders{ModelDownloader(model_file_path(folder), base + kModelFileName),
                          ModelDownloader(voices_file_path(folder), base + kVoicesFileName)};
}

rt::Awaitable<Result<Unit, TtsError>> download(std::string url, std::filesystem::path path,
                                               net::DownloadProgress on_progress, rt::CancellationToken token,
                                               net::DownloadOptions options) {
  auto work = net::download_file(std::move(url), std::move(path), std::move(on_progress), std::move(token), options);
  Result<Unit, net::DownloadFailure> result = co_await std::move(work);
  if (!result.ok()) co_return err(from_failure(std::move(result).error()));
  co_return Unit{};
}

bool start_download(ModelDownloader& downloader, std::function<void(std::uint64_t, std::uint64_t)> on_progress,
                    std::function<void(TtsError)> on_error, std::function<void()> on_finished) {
  std::string target = target_key(downloader.path_);
  // A refused start leaves before the token is replaced, so token() still cancels the download
  // that is running. No TaskEnd exists yet either, so on_finished is not called and the other
  // task's claim stays.
  if (!RunningTargets::shared().claim(target)) return false;
  downloader.token_ = rt::CancellationToken();  // the previous token is released, not cancelled
  TaskEnd end(std::move(target), std::move(on_finished));
  rt::spawn(download_task(downloader.url_, downloader.path_, downloader.token_, downloader.options_,
                          std::move(on_progress), std::move(on_error), std::move(end)));
  return true;
}

// A snapshot: the task may end right after the answer, so only start_download's result decides
// whether a start succeeded.
bool is_downloading(const std::filesystem::path& target) {
  return RunningTargets::shared().contains(target_key(target));
}

}  // namespace scrivly
