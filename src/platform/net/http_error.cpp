/*
 * Turns an HttpError into text: display() gives a readable sentence and debug() a field-by-field
 * form with quoted strings. Both choose their wording by the error's kind.
 */
#include "platform/net/http_error.h"

#include "platform/base/debug_text.h"

namespace scrivly::net {

// The final return covers values outside the enumeration, which are named like Request.
const char* http_error_kind_name(HttpErrorKind kind) {
  switch (kind) {
    case HttpErrorKind::Builder: return "Builder";
    case HttpErrorKind::Url: return "Url";
    case HttpErrorKind::Connect: return "Connect";
    case HttpErrorKind::Timeout: return "Timeout";
    case HttpErrorKind::Redirect: return "Redirect";
    case HttpErrorKind::BodyTooLarge: return "BodyTooLarge";
    case HttpErrorKind::Request: return "Request";
    case HttpErrorKind::Body: return "Body";
    case HttpErrorKind::Cancelled: return "Cancelled";
    case HttpErrorKind::Status: return "Status";
  }
  return "Request";
}

// The constructor leaves the status code at 0; this is where it gets set.
HttpError HttpError::status(std::string url, long code, std::string message) {
  HttpError error(HttpErrorKind::Status, std::move(url), std::move(message));
  error.status_code_ = code;
  return error;
}

std::string HttpError::display() const {
  switch (kind_) {
    case HttpErrorKind::Status: {
      std::string text = "HTTP status " + std::to_string(status_code_) + " for url (" + url_ + ")";
      return message_.empty() ? text : text + ": " + message_;
    }
    case HttpErrorKind::Builder: return "builder error: " + message_;
    case HttpErrorKind::Url: return "builder error for url (" + url_ + "): " + message_;
    case HttpErrorKind::Body: return "error decoding response body for url (" + url_ + "): " + message_;
    // Connect, Timeout, Redirect and the remaining kinds share this wording, so only the message
    // tells them apart.
    default: return "error sending request for url (" + url_ + "): " + message_;
  }
}

std::string HttpError::debug() const {
  if (kind_ == HttpErrorKind::Status) {
    return "HttpError { kind: Status, url: " + debug_quote(url_) + ", status: " + std::to_string(status_code_) +
           ", message: " + debug_quote(message_) + " }";
  }
  return std::string("HttpError { kind: ") + http_error_kind_name(kind_) + ", url: " + debug_quote(url_) +
         ", message: " + debug_quote(message_) + " }";
}

}  // namespace scrivly::net
