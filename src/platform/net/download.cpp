#include "platform/net/download.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/net/curl_common.h"
#include "platform/net/curl_driver.h"
#include "platform/net/url.h"
#include "platform/runtime/blocking.h"
#include "platform/runtime/channel.h"

namespace scrivly::net {

namespace {

using Outcome = Result<Unit, DownloadFailure>;

struct OpenedPartial {
  int fd = -1;
  std::uint64_t size = 0;
};

Result<OpenedPartial, IoError> open_partial(const std::filesystem::path& target, const std::filesystem::path& partial) {
  const std::filesystem::path folder = target.parent_path();
  if (!folder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return err(IoError::from_errno(error.value()));
  }
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return err(IoError::last_os_error());
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    IoError error = IoError::last_os_error();
    ::close(fd);
    return err(std::move(error));
  }
  return OpenedPartial{fd, static_cast<std::uint64_t>(info.st_size)};
}

Result<Unit, IoError> rename_into_place(const std::filesystem::path& partial, const std::filesystem::path& target) {
  if (::rename(partial.c_str(), target.c_str()) != 0) return err(IoError::last_os_error());
  return Unit{};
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
  std::uint64_t on_disk = 0;                // bytes in the partial file
  std::optional<std::uint64_t> length;      // Started: the announced body length
};

class DownloadTransfer final : public detail::Transfer {
 public:
  DownloadTransfer(std::string url, OpenedPartial partial, rt::Sender<Event> events)
      : url_(std::move(url)), fd_(partial.fd), existing_(partial.size), events_(std::move(events)),
        easy_(curl_easy_init()) {
    error_buffer_[0] = '\0';
  }
  ~DownloadTransfer() override {
    close_file();
    if (easy_) curl_easy_cleanup(easy_);
  }

  bool valid() const { return easy_ != nullptr; }
  CURL* easy() override { return easy_; }

  void configure(const DownloadOptions& options) {
    detail::set_get_options(easy_, url_, error_buffer_,
                            {options.max_redirects, options.connect_timeout, options.stall_timeout});
    if (existing_ > 0) curl_easy_setopt(easy_, CURLOPT_RANGE, (std::to_string(existing_) + "-").c_str());
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &DownloadTransfer::on_body);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &DownloadTransfer::on_header);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  }

  void finished(CURLcode result) override {
    if (result == CURLE_OK && !decided_) accept_response();
    result_ = result;
    close_file();
    (void)events_.try_send(Event{Event::Type::Ended, on_disk_, std::nullopt});
  }

  // After the Ended event.
  Outcome outcome() {
    if (result_ == CURLE_ABORTED_BY_CALLBACK) return err(DownloadFailure(DownloadCancelled{}));
    if (failure_) return err(std::move(*failure_));
    const std::uint64_t total = base_ + length_.value_or(0);
    // The connection closed before the announced length: judged by the byte count below.
    if (result_ == CURLE_PARTIAL_FILE && decided_) return err(DownloadFailure(DownloadIncomplete{on_disk_, total}));
    if (result_ != CURLE_OK) return err(DownloadFailure(detail::transfer_error(result_, url_, error_buffer_)));
    if (!length_ || on_disk_ != total) return err(DownloadFailure(DownloadIncomplete{on_disk_, total}));
    return Unit{};
  }

 private:
  // Decides from the response head what becomes of the partial file; false refuses the body.
  bool accept_response() {
    decided_ = true;
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    if (status == 206 && existing_ > 0 && range_starts_at(content_range_, existing_)) {
      base_ = existing_;
    } else if (status == 200) {
      if (existing_ > 0 && ::ftruncate(fd_, 0) != 0) {
        failure_.emplace(IoError::last_os_error());
        return false;
      }
      base_ = 0;  // the server sent the whole file: start over
    } else {
      failure_.emplace(HttpError::status(url_, status, status == 206 ? "the range does not continue the partial file" : ""));
      return false;
    }
    curl_off_t length = -1;
    curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length >= 0) length_ = static_cast<std::uint64_t>(length);
    on_disk_ = base_;
    (void)events_.try_send(Event{Event::Type::Started, on_disk_, length_});
    return true;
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

  void close_file() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  static size_t on_body(char* data, size_t size, size_t count, void* self_pointer) {
    auto* self = static_cast<DownloadTransfer*>(self_pointer);
    const size_t bytes = size * count;
    if (!self->decided_ && !self->accept_response()) return 0;  // aborts the transfer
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
  int fd_;
  const std::uint64_t existing_;  // partial file size before the request
  rt::Sender<Event> events_;
  CURL* easy_;
  std::string content_range_;
  bool decided_ = false;
  std::uint64_t base_ = 0;
  std::optional<std::uint64_t> length_;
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
  Result<OpenedPartial, IoError> opened = co_await std::move(opening);
  if (!opened.ok()) co_return err(DownloadFailure(std::move(opened).error()));

  auto& driver = detail::CurlDriver::shared();
  auto [sender, events] = rt::channel<Event>(std::numeric_limits<std::size_t>::max());
  auto transfer = std::make_shared<DownloadTransfer>(std::move(normalized).value(), *opened, std::move(sender));
  if (!transfer->valid()) co_return err(DownloadFailure(HttpError(HttpErrorKind::Builder, url, "cannot create a request")));
  transfer->configure(options);
  const std::uint64_t id = driver.new_id();
  driver.start(id, transfer);
  TransferStopper stopper(id);
  rt::CancelRegistration on_cancel = token.on_cancel([id] { detail::CurlDriver::shared().cancel(id); });

  std::uint64_t total = 0;
  while (true) {
    std::optional<Event> event = co_await events.recv();
    if (!event || event->type == Event::Type::Ended) break;
    if (event->type == Event::Type::Started) total = event->on_disk + event->length.value_or(0);
    if (on_progress) on_progress(event->on_disk, total);
  }
  stopper.ended();
  Outcome outcome = transfer->outcome();
  if (!outcome.ok()) co_return outcome;
  auto rename = [partial, target] { return rename_into_place(partial, target); };
  auto renaming = rt::spawn_blocking(std::move(rename));
  Result<Unit, IoError> renamed = co_await std::move(renaming);
  if (!renamed.ok()) co_return err(DownloadFailure(std::move(renamed).error()));
  co_return Unit{};
}

}  // namespace scrivly::net
