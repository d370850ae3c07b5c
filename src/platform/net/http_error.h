#pragma once
// The HTTP client's error: what went wrong and for which URL.
// Display: "error sending request for url (http://host/x): Couldn't connect to server: ..."
// Debug:   HttpError { kind: Connect, url: "http://host/x", message: "..." }

#include <string>

namespace scrivly::net {

enum class HttpErrorKind { Builder, Url, Connect, Timeout, Redirect, BodyTooLarge, Request, Body, Cancelled, Status };

class HttpError {
 public:
  HttpError(HttpErrorKind kind, std::string url, std::string message)
      : kind_(kind), url_(std::move(url)), message_(std::move(message)) {}

  // A response whose status the caller cannot use.
  // Display: "HTTP status 404 for url (http://host/x)".
  static HttpError status(std::string url, long code, std::string message = "");

  HttpErrorKind kind() const { return kind_; }
  // The response status of a Status error (0 otherwise).
  long status_code() const { return status_code_; }
  const std::string& url() const { return url_; }
  const std::string& message() const { return message_; }

  std::string display() const;
  std::string debug() const;

 private:
  HttpErrorKind kind_;
  std::string url_;
  std::string message_;
  long status_code_ = 0;
};

const char* http_error_kind_name(HttpErrorKind kind);

}  // namespace scrivly::net
