/*
 * Performs GET requests through libcurl and resumes the awaiting coroutine with a response or an
 * error. HttpClient::create checks the default headers, then builds one header list and one share
 * handle that every request of the client and its copies uses. get() normalises the URL, builds a
 * GetTransfer around the coroutine's waiter and hands it to the curl driver. While the transfer
 * runs, libcurl calls on_header and on_body to collect the response, and finished() then completes
 * or cancels the waiter. Each transfer holds a reference to the shared state, so the list and the
 * share handle outlive it.
 */
#include "platform/net/http_client.h"

#include <strings.h>

#include <cstdlib>
#include <mutex>

#include "platform/net/curl_api.h"
#include "platform/net/curl_common.h"
#include "platform/net/curl_driver.h"
#include "platform/net/url.h"
#include "platform/runtime/completion.h"
#include "platform/text/utf8.h"

namespace scrivly::net {

namespace {

using GetResult = Result<HttpResponse, HttpError>;

struct EasyDeleter {
  void operator()(CURL* easy) const { detail::curl().easy_cleanup(easy); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { detail::curl().slist_free_all(list); }
};

// The sizes are compared first because strncasecmp looks only at the given length: without that
// check "accept" would match the start of "accept-language".
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

struct HttpClient::Shared {
  HttpClientConfig config;
  std::unique_ptr<curl_slist, ListDeleter> headers;
  CURLSH* share = nullptr;
  std::mutex share_mutex;

  // This body runs before the members are destroyed, so share_mutex still exists if libcurl calls
  // the lock functions during the cleanup. The handle is null when share_init failed in create().
  ~Shared() {
    if (share) detail::curl().share_cleanup(share);
  }
};

namespace {

// One request: it owns the easy handle, the response collected so far and the waiter. libcurl is
// given its address, so it must not move once configured; get() therefore creates it in a
// shared_ptr.
class GetTransfer final : public detail::Transfer {
 public:
  GetTransfer(std::shared_ptr<const void> keep_alive, const HttpClientConfig& config, std::string url,
              rt::detail::Waiter<GetResult> waiter)
      : keep_alive_(std::move(keep_alive)),
        max_body_(config.max_body_bytes),
        url_(std::move(url)),
        easy_(detail::curl().easy_init()),
        waiter_(std::move(waiter)) {
    // Some failures leave no text in the buffer, and it must then read as an empty string rather
    // than as uninitialised bytes.
    error_buffer_[0] = '\0';
  }

  bool valid() const { return easy_ != nullptr; }
  CURL* easy() override { return easy_.get(); }

  // Needs valid() to be true. The header list and the share are only borrowed here; keep_alive_ is
  // what keeps them in place until the easy handle is gone.
  void configure(const HttpClientConfig& config, curl_slist* headers, CURLSH* share) {
    CURL* e = easy_.get();
    const detail::CurlApi& api = detail::curl();
    detail::set_get_options(e, url_, error_buffer_, {config.max_redirects, config.connect_timeout, config.stall_timeout});
    api.easy_setopt(e, CURLOPT_SHARE, share);
    api.easy_setopt(e, CURLOPT_COOKIEFILE, "");  // the in-memory cookie engine
    api.easy_setopt(e, CURLOPT_HTTPHEADER, headers);
    // Without a total timeout the option is not set here. easy_setopt is variadic, so the count
    // has to be passed as exactly a long: 1500 ms goes in as 1500L.
    if (config.total_timeout) {
      api.easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(config.total_timeout->count()));
    }
    api.easy_setopt(e, CURLOPT_WRITEFUNCTION, &GetTransfer::on_body);
    api.easy_setopt(e, CURLOPT_WRITEDATA, this);
    api.easy_setopt(e, CURLOPT_HEADERFUNCTION, &GetTransfer::on_header);
    api.easy_setopt(e, CURLOPT_HEADERDATA, this);
  }

  // Uses up the waiter, so it may run only once. An abort by callback is treated as a
  // cancellation; a body over the limit arrives as a write error instead and so reaches outcome().
  void finished(CURLcode result) override {
    if (result == CURLE_ABORTED_BY_CALLBACK) {
      std::move(waiter_).cancel();
      return;
    }
    std::move(waiter_).complete(outcome(result));
  }

  rt::detail::Waiter<GetResult>& waiter() { return waiter_; }

 private:
  // The HTTP status is recorded but not judged here. The response is moved out, which leaves
  // response_ unusable afterwards.
  GetResult outcome(CURLcode result) {
    if (result == CURLE_OK) {
      long status = 0;
      detail::curl().easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
      char* final_url = nullptr;
      detail::curl().easy_getinfo(easy_.get(), CURLINFO_EFFECTIVE_URL, &final_url);
      response_.status = status;
      // The effective URL belongs to the easy handle, so it is copied and not freed.
      response_.url = final_url ? final_url : url_;
      return std::move(response_);
    }
    // Tested before the general mapping, because libcurl itself reports only a failed write when
    // on_body stops the transfer.
    if (body_too_large_) {
      return err(HttpError(HttpErrorKind::BodyTooLarge, url_,
                           "response body is larger than " + std::to_string(max_body_) + " bytes"));
    }
    return err(detail::transfer_error(result, url_, error_buffer_));
  }

  static size_t on_body(char* data, size_t size, size_t count, void* self_pointer) {
    auto* self = static_cast<GetTransfer*>(self_pointer);
    size_t bytes = size * count;
    // The limit is inclusive: with a limit of 10 and 8 bytes held, 2 more are accepted, while 3
    // more make 11 and stop the transfer before anything of that chunk is stored.
    if (self->response_.body.size() + bytes > self->max_body_) {
      self->body_too_large_ = true;
      return 0;  // aborts the transfer
    }
    self->response_.body.append(data, bytes);
    return bytes;
  }

  // Gets one header line at a time, without a terminating zero. "Content-Type: text/html\r\n" is
  // stored as "Content-Type" and "text/html"; the blank line that ends the headers has no colon
  // and is skipped. The full byte count is returned even for skipped lines, since any other value
  // would abort the transfer.
  static size_t on_header(char* data, size_t size, size_t count, void* self_pointer) {
    auto* self = static_cast<GetTransfer*>(self_pointer);
    size_t bytes = size * count;
    std::string_view line(data, bytes);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    if (line.rfind("HTTP/", 0) == 0) {
      self->response_.headers.clear();  // a new response of a redirect chain
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      self->response_.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return bytes;
  }

  // Declared first and so destroyed last: easy_ is cleaned up, and leaves the share, while the
  // share still exists.
  std::shared_ptr<const void> keep_alive_;  // the client's share outlives its transfers
  size_t max_body_;
  std::string url_;
  std::unique_ptr<CURL, EasyDeleter> easy_;
  rt::detail::Waiter<GetResult> waiter_;
  HttpResponse response_;
  bool body_too_large_ = false;
  char error_buffer_[CURL_ERROR_SIZE];
};

}  // namespace

std::string HttpResponse::text() const { return text::decode_utf8_lossy(body); }

// Repeated headers are kept as separate entries, so the later ones can be read only from `headers`
// itself.
std::optional<std::string> HttpResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (same_name(key, name)) return value;
  }
  return std::nullopt;
}

// "X-Id" passes; "X Id", "X:Id" and names with non-ASCII bytes do not.
bool is_valid_header_name(std::string_view name) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    bool token = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                 std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
    if (!token) return false;
  }
  return true;
}

// An empty value passes. CR and LF are refused, so a value cannot run on into another header line.
// Bytes from 0x80 up pass because they are compared as unsigned.
bool is_valid_header_value(std::string_view value) {
  for (unsigned char c : value) {
    if (c == '\t') continue;
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

// libcurl is loaded first because every later step calls through its function table. An early
// return after that frees what was built so far through `shared`.
Result<HttpClient, HttpError> HttpClient::create(HttpClientConfig config) {
  SCRIVLY_TRY(detail::load_curl(""));
  auto shared = std::make_shared<Shared>();

  // Later names replace earlier ones; "Accept: */*" unless an accept header is given.
  Headers merged;
  // A replaced value keeps the first entry's position and spelling: a configured "Accept" of
  // "text/html" is sent as "accept: text/html".
  auto set = [&merged](const std::string& name, const std::string& value) {
    for (auto& entry : merged) {
      if (same_name(entry.first, name)) {
        entry.second = value;
        return;
      }
    }
    merged.emplace_back(name, value);
  };
  set("accept", "*/*");
  for (const auto& [name, value] : config.default_headers) {
    if (!is_valid_header_name(name)) return err(HttpError(HttpErrorKind::Builder, "", "invalid HTTP header name"));
    if (!is_valid_header_value(value)) return err(HttpError(HttpErrorKind::Builder, "", "failed to parse header value"));
    set(name, value);
  }
  curl_slist* list = nullptr;
  for (const auto& [name, value] : merged) {
    // curl sends "Name;" as a header with an empty value.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    // libcurl copies the line. On failure it returns null and leaves the old list untouched, so
    // the result needs its own variable for the list to be freed.
    curl_slist* grown = detail::curl().slist_append(list, line.c_str());
    if (grown == nullptr) {
      detail::curl().slist_free_all(list);
      return err(HttpError(HttpErrorKind::Builder, "", "out of memory"));
    }
    list = grown;
  }
  shared->headers.reset(list);

  const detail::CurlApi& api = detail::curl();
  shared->share = api.share_init();
  if (shared->share == nullptr) return err(HttpError(HttpErrorKind::Builder, "", "cannot create the cookie store"));
  // The address stays valid because Shared lives on the heap and only the pointer to it moves. The
  // lock functions ignore which kind of data is meant, so this one mutex guards cookies, DNS
  // entries and TLS sessions alike.
  auto* mutex = &shared->share_mutex;
  api.share_setopt(shared->share, CURLSHOPT_LOCKFUNC,
                   +[](CURL*, curl_lock_data, curl_lock_access, void* user) { static_cast<std::mutex*>(user)->lock(); });
  api.share_setopt(shared->share, CURLSHOPT_UNLOCKFUNC,
                   +[](CURL*, curl_lock_data, void* user) { static_cast<std::mutex*>(user)->unlock(); });
  api.share_setopt(shared->share, CURLSHOPT_USERDATA, mutex);
  api.share_setopt(shared->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  api.share_setopt(shared->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  api.share_setopt(shared->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  // Moved only now, since the loop above still reads default_headers.
  shared->config = std::move(config);
  return HttpClient(std::move(shared));
}

rt::Awaitable<Result<HttpResponse, HttpError>> HttpClient::get(std::string url) const {
  auto normalized = normalize_http_url(url);
  if (!normalized.ok()) co_return err(std::move(normalized).error());
  // From here on the request uses its own reference, so the HttpClient may be destroyed while the
  // request is pending.
  std::shared_ptr<Shared> shared = shared_;
  std::string target = std::move(normalized).value();
  // Named locals, not temporaries inside the co_await expression: g++ 12 mishandles those.
  auto start = [shared, target = std::move(target)](rt::detail::Waiter<GetResult> waiter) mutable {
        auto& driver = detail::CurlDriver::shared();
        auto transfer = std::make_shared<GetTransfer>(shared, shared->config, target, std::move(waiter));
        // The waiter has already moved into the transfer, so the error has to be delivered through
        // it.
        if (!transfer->valid()) {
          std::move(transfer->waiter()).complete(err(HttpError(HttpErrorKind::Builder, target, "cannot create a request")));
          return;
        }
        transfer->configure(shared->config, shared->headers.get(), shared->share);
        std::uint64_t id = driver.new_id();
        // Registered before start(), after which the driver may finish the transfer and use up the
        // waiter. The hook captures only the id; holding the transfer would make a cycle, as the
        // transfer owns the waiter.
        transfer->waiter().on_cancel([id] { detail::CurlDriver::shared().cancel(id); });
        driver.start(id, std::move(transfer));
  };
  auto request = rt::detail::suspend<GetResult>(std::move(start));
  GetResult result = co_await std::move(request);
  co_return result;
}

}  // namespace scrivly::net
