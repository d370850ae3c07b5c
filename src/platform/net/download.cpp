#include "platform/net/download.h"

#include <fcntl.h>
#include <sys/file.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/base/durable_file.h"
#include "platform/base/unique_fd.h"
#include "platform/net/curl_api.h"
#include "platform/net/curl_common.h"
#include "platform/net/curl_driver.h"
#include "platform/net/url.h"
#include "platform/runtime/blocking.h"
#include "platform/runtime/channel.h"

namespace scrivly::net {

namespace {

// The partial file, open for appending and locked (flock) against every other process for as long
// as the download holds it: the transfer writes into it and the finish renames it, lock held.
class LockedPartial {
 public:
  LockedPartial(UniqueFd fd, std::uint64_t size) : fd_(std::move(fd)), size_(size) {}
  int fd() const { return fd_.get(); }
  std::uint64_t size_at_open() const { return size_; }

 private:
  UniqueFd fd_;
  std::uint64_t size_;
};

using SharedPartial = std::shared_ptr<const LockedPartial>;

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// How often the partial file is opened again when the process that held its lock renamed it into
// place (or removed it) before the lock came to us.
constexpr int kOpenAttempts = 3;

Result<SharedPartial, DownloadFailure> open_partial(const std::filesystem::path& target,
                                                    const std::filesystem::path& partial) {
  const std::filesystem::path folder = target.parent_path();
  if (!folder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return err(DownloadFailure(IoError::from_errno(error.value())));
  }
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    UniqueFd fd(::open(partial.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (!fd) return err(DownloadFailure(IoError::last_os_error()));
    while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno == EWOULDBLOCK) return err(DownloadFailure(DownloadBusy{}));
      return err(DownloadFailure(IoError::last_os_error()));
    }
    struct stat opened{};
    if (::fstat(fd.get(), &opened) != 0) return err(DownloadFailure(IoError::last_os_error()));
    struct stat named{};
    if (::stat(partial.c_str(), &named) != 0 || !same_file(opened, named)) continue;
    return std::make_shared<const LockedPartial>(std::move(fd), static_cast<std::uint64_t>(opened.st_size));
  }
  return err(DownloadFailure(DownloadBusy{}));
}

// Moves the complete partial file to the target's name, its lock still held: only when it holds
// exactly the announced total, flushed, and with the folder flushed after the rename.
Result<Unit, DownloadFailure> finish_partial(const LockedPartial& file, const std::filesystem::path& partial,
                                             const std::filesystem::path& target, std::uint64_t total) {
  struct stat status{};
  if (::fstat(file.fd(), &status) != 0) return err(DownloadFailure(IoError::last_os_error()));
  const auto size = static_cast<std::uint64_t>(status.st_size);
  if (size != total) return err(DownloadFailure(DownloadIncomplete{size, total}));
  auto synced = sync_file(file.fd());
  if (!synced.ok()) return err(DownloadFailure(std::move(synced).error()));
  if (::rename(partial.c_str(), target.c_str()) != 0) return err(DownloadFailure(IoError::last_os_error()));
  auto folder_synced = sync_folder(target.parent_path());
  if (!folder_synced.ok()) return err(DownloadFailure(std::move(folder_synced).error()));
  return Unit{};
}

// The whole of `text` as a decimal number, if it is one.
std::optional<std::uint64_t> number_in(std::string_view text) {
  std::uint64_t value = 0;
  const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || rest != text.data() + text.size()) return std::nullopt;
  return value;
}

// The complete length in "bytes K-L/N" or "bytes */N": N, when it is a number.
std::optional<std::uint64_t> range_total(std::string_view content_range) {
  const std::size_t slash = content_range.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  return number_in(content_range.substr(slash + 1));
}

// "bytes K-..." starting at `offset`.
bool range_starts_at(std::string_view content_range, std::uint64_t offset) {
  const std::string_view unit = "bytes ";
  if (content_range.size() < unit.size() || strncasecmp(content_range.data(), unit.data(), unit.size()) != 0)
    return false;
  content_range.remove_prefix(unit.size());
  const std::string expected = std::to_string(offset) + "-";
  return content_range.substr(0, expected.size()) == expected;
}

// What the transfer tells the awaiting task, in order.
struct Event {
  enum class Type { Started, Written, Ended } type;
  std::uint64_t on_disk = 0;             // bytes in the partial file
  std::optional<std::uint64_t> total;    // Started: the announced size of the whole file
};

// A 416 answer that does not say the partial file is the whole file: it was emptied, and the file
// is asked for again from its first byte.
struct StartOver {};

class DownloadTransfer final : public detail::Transfer {
 public:
  DownloadTransfer(std::string url, SharedPartial partial, std::uint64_t existing, rt::Sender<Event> events)
      : url_(std::move(url)), partial_(std::move(partial)), fd_(partial_->fd()), existing_(existing),
        events_(std::move(events)), easy_(detail::curl().easy_init()) {
    error_buffer_[0] = '\0';
  }
  ~DownloadTransfer() override {
    if (easy_) detail::curl().easy_cleanup(easy_);
  }

  bool valid() const { return easy_ != nullptr; }
  CURL* easy() override { return easy_; }

  void configure(const DownloadOptions& options) {
    const detail::CurlApi& api = detail::curl();
    detail::set_get_options(easy_, url_, error_buffer_,
                            {options.max_redirects, options.connect_timeout, options.stall_timeout});
    if (existing_ > 0) api.easy_setopt(easy_, CURLOPT_RANGE, (std::to_string(existing_) + "-").c_str());
    api.easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &DownloadTransfer::on_body);
    api.easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    api.easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &DownloadTransfer::on_header);
    api.easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  }

  void finished(CURLcode result) override {
    if (result == CURLE_OK && !decided_) accept_response();
    result_ = result;
    // No callback comes after this one: the lock stays with the download's own handle.
    writing_ = false;
    partial_.reset();
    (void)events_.try_send(Event{Event::Type::Ended, on_disk_, std::nullopt});
  }

  // After the Ended event: the announced size of the whole file, which the partial file is to
  // have now; StartOver after a 416 that did not confirm the partial file.
  Result<std::uint64_t, std::variant<DownloadFailure, StartOver>> outcome() {
    if (result_ == CURLE_ABORTED_BY_CALLBACK) return err(DownloadFailure(DownloadCancelled{}));
    if (start_over_) return err(StartOver{});
    if (already_complete_) return existing_;
    if (failure_) return err(std::move(*failure_));
    // The connection closed before the announced length: judged by the byte count below.
    if (result_ == CURLE_PARTIAL_FILE && decided_) {
      return err(DownloadFailure(DownloadIncomplete{on_disk_, total_.value_or(on_disk_)}));
    }
    if (result_ != CURLE_OK) return err(DownloadFailure(detail::transfer_error(result_, url_, error_buffer_)));
    if (!total_) return err(DownloadFailure(DownloadIncomplete{on_disk_, on_disk_}));
    return *total_;
  }

 private:
  // Decides from the response head what becomes of the partial file; false refuses the body.
  bool accept_response() {
    decided_ = true;
    long status = 0;
    detail::curl().easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    detail::curl().easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    const std::optional<std::uint64_t> body_length =
        length >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(length)) : std::nullopt;
    if (status == 206 && existing_ > 0 && range_starts_at(content_range_, existing_)) {
      base_ = existing_;
      total_ = range_total(content_range_);
      if (!total_ && body_length) total_ = base_ + *body_length;
    } else if (status == 200) {
      if (existing_ > 0 && ::ftruncate(fd_, 0) != 0) {
        failure_.emplace(IoError::last_os_error());
        return false;
      }
      base_ = 0;  // the server sent the whole file: start over
      total_ = body_length;
    } else if (status == 416 && existing_ > 0) {
      return answer_unsatisfiable_range();
    } else {
      failure_.emplace(HttpError::status(url_, status, status == 206 ? "the range does not continue the partial file" : ""));
      return false;
    }
    on_disk_ = base_;
    (void)events_.try_send(Event{Event::Type::Started, on_disk_, total_});
    return true;
  }

  // The partial file asked for a range past the file's end: it is the whole file when the answer
  // says the file has exactly its size ("bytes */N"); otherwise it is emptied to start over.
  bool answer_unsatisfiable_range() {
    if (range_total(content_range_) == existing_) {
      already_complete_ = true;
      on_disk_ = existing_;
      (void)events_.try_send(Event{Event::Type::Started, on_disk_, existing_});
    } else if (::ftruncate(fd_, 0) == 0) {
      start_over_ = true;
    } else {
      failure_.emplace(IoError::last_os_error());
    }
    return false;
  }

  bool write_all(const char* data, std::size_t size) {
    while (size > 0) {
      const ssize_t written = ::write(fd_, data, size);
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) {
        failure_.emplace(IoError::last_os_error());
        return false;
      }
      if (written == 0) {
        failure_.emplace(IoError::custom("WriteZero", "failed to write whole buffer"));
        return false;
      }
      data += written;
      size -= static_cast<std::size_t>(written);
    }
    return true;
  }

  static size_t on_body(char* data, size_t size, size_t count, void* self_pointer) {
    auto* self = static_cast<DownloadTransfer*>(self_pointer);
    const size_t bytes = size * count;
    if (!self->decided_ && !self->accept_response()) return 0;  // aborts the transfer
    if (!self->writing_ || self->already_complete_ || self->start_over_) return 0;
    if (!self->write_all(data, bytes)) return 0;
    self->on_disk_ += bytes;
    (void)self->events_.try_send(Event{Event::Type::Written, self->on_disk_, std::nullopt});
    return bytes;
  }

  static size_t on_header(char* data, size_t size, size_t count, void* self_pointer) {
    auto* self = static_cast<DownloadTransfer*>(self_pointer);
    const size_t bytes = size * count;
    std::string_view line(data, bytes);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    const std::string_view name = "content-range:";
    if (line.rfind("HTTP/", 0) == 0) {
      self->content_range_.clear();  // a new response of a redirect chain
    } else if (line.size() >= name.size() && strncasecmp(line.data(), name.data(), name.size()) == 0) {
      std::string_view value = line.substr(name.size());
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      self->content_range_ = std::string(value);
    }
    return bytes;
  }

  std::string url_;
  SharedPartial partial_;  // keeps the file open and locked until the last callback
  int fd_;
  const std::uint64_t existing_;  // partial file size before the request
  rt::Sender<Event> events_;
  CURL* easy_;
  std::string content_range_;
  bool decided_ = false;
  bool writing_ = true;
  bool already_complete_ = false;
  bool start_over_ = false;
  std::uint64_t base_ = 0;
  std::optional<std::uint64_t> total_;
  std::uint64_t on_disk_ = 0;
  std::optional<DownloadFailure> failure_;
  CURLcode result_ = CURLE_OK;
  char error_buffer_[CURL_ERROR_SIZE];
};

// Stops the transfer when the awaiting coroutine goes before it has ended.
class TransferStopper {
 public:
  explicit TransferStopper(std::uint64_t id) : id_(id) {}
  ~TransferStopper() {
    if (!ended_) detail::CurlDriver::shared().cancel(id_);
  }
  void ended() { ended_ = true; }

 private:
  std::uint64_t id_;
  bool ended_ = false;
};

}  // namespace

std::filesystem::path partial_path(const std::filesystem::path& target) {
  return std::filesystem::path(target.string() + ".download");
}

namespace {

using TransferOutcome = Result<std::uint64_t, std::variant<DownloadFailure, StartOver>>;

// One request for the rest of the partial file (all of it when `existing` is 0), written into it.
rt::Awaitable<TransferOutcome> run_transfer(std::string url, SharedPartial partial, std::uint64_t existing,
                                            const DownloadOptions& options, const DownloadProgress& on_progress,
                                            const rt::CancellationToken& token) {
  auto& driver = detail::CurlDriver::shared();
  auto [sender, events] = rt::channel<Event>(std::numeric_limits<std::size_t>::max());
  const std::string shown_url = url;
  auto transfer = std::make_shared<DownloadTransfer>(std::move(url), std::move(partial), existing, std::move(sender));
  if (!transfer->valid()) {
    co_return err(DownloadFailure(HttpError(HttpErrorKind::Builder, shown_url, "cannot create a request")));
  }
  transfer->configure(options);
  const std::uint64_t id = driver.new_id();
  driver.start(id, transfer);
  TransferStopper stopper(id);
  rt::CancelRegistration on_cancel = token.on_cancel([id] { detail::CurlDriver::shared().cancel(id); });

  std::uint64_t total = 0;
  while (true) {
    std::optional<Event> event = co_await events.recv();
    if (!event || event->type == Event::Type::Ended) break;
    if (event->type == Event::Type::Started) total = event->total.value_or(event->on_disk);
    if (on_progress) on_progress(event->on_disk, total);
  }
  stopper.ended();
  co_return transfer->outcome();
}

}  // namespace

rt::Awaitable<Result<Unit, DownloadFailure>> download_file(std::string url, std::filesystem::path target,
                                                         DownloadProgress on_progress, rt::CancellationToken token,
                                                         DownloadOptions options) {
  if (token.is_cancelled()) co_return err(DownloadFailure(DownloadCancelled{}));
  auto normalized = normalize_http_url(url);
  if (!normalized.ok()) co_return err(DownloadFailure(std::move(normalized).error()));
  const std::filesystem::path partial = partial_path(target);
  auto open = [target, partial] { return open_partial(target, partial); };
  // Named locals, not temporaries inside the co_await expressions (g++ 12).
  auto opening = rt::spawn_blocking(std::move(open));
  Result<SharedPartial, DownloadFailure> opened = co_await std::move(opening);
  if (!opened.ok()) co_return err(std::move(opened).error());
  const SharedPartial file = std::move(opened).value();

  // A 416 that does not confirm the partial file empties it; the file is then asked for once more
  // from its start.
  std::uint64_t existing = file->size_at_open();
  std::optional<std::uint64_t> total;
  for (int request = 0; request < 2 && !total; ++request) {
    auto transferring = run_transfer(*normalized, file, existing, options, on_progress, token);
    TransferOutcome outcome = co_await std::move(transferring);
    if (outcome.ok()) {
      total = *outcome;
    } else if (auto* failure = std::get_if<DownloadFailure>(&outcome.error())) {
      co_return err(std::move(*failure));
    } else {
      existing = 0;
    }
  }
  if (!total) co_return err(DownloadFailure(HttpError::status(*normalized, 416, "")));
  auto finish = [file, partial, target, total = *total] { return finish_partial(*file, partial, target, total); };
  auto finishing = rt::spawn_blocking(std::move(finish));
  Result<Unit, DownloadFailure> finished = co_await std::move(finishing);
  co_return finished;
}

}  // namespace scrivly::net
