#pragma once
// TtsError: the error of read-aloud. It wraps the speech engine's, the file system's, the HTTP
// client's and the audio output's errors, and adds a general error and a cancellation.
// Display: "KokoroError: " + the engine's text; the inner text; the message; "Cancelled: " + what.
// Debug: the variant's name and its payload's debug form, e.g. Cancel("download").

#include <cstdint>
#include <string>
#include <variant>

#include "murmelo/error/kokoro_error.h"
#include "platform/audio/audio_error.h"
#include "platform/base/general_error.h"
#include "platform/base/io_error.h"
#include "platform/net/http_error.h"

namespace scrivly {

// The variants in declaration order.
enum class TtsErrorKind : std::uint8_t { MurmeloError, IoError, HttpError, AudioOutput, OtherError, Cancel };

class TtsError {
 public:
  struct Cancelled {
    std::string what;
    friend bool operator==(const Cancelled&, const Cancelled&) = default;
  };
  using Payload = std::variant<murmelo::KokoroError, IoError, net::HttpError, audio::AudioError, GeneralError, Cancelled>;

  TtsError(murmelo::KokoroError e) : payload_(std::move(e)) {}
  TtsError(IoError e) : payload_(std::move(e)) {}
  TtsError(net::HttpError e) : payload_(std::move(e)) {}
  TtsError(audio::AudioError e) : payload_(std::move(e)) {}
  TtsError(GeneralError e) : payload_(std::move(e)) {}

  static TtsError other(std::string message) { return TtsError(GeneralError(std::move(message))); }
  static TtsError cancel(std::string what) { return TtsError(Payload(Cancelled{std::move(what)})); }

  TtsErrorKind kind() const { return static_cast<TtsErrorKind>(payload_.index()); }
  const Payload& payload() const { return payload_; }

  std::string display() const;
  std::string debug() const;

 private:
  explicit TtsError(Payload payload) : payload_(std::move(payload)) {}
  Payload payload_;
};

// Messages read-aloud raises itself.
inline constexpr const char* kNoHomeDirectoryFound = "No home directory found";
inline constexpr const char* kDownloadFailed = "Download failed";
inline constexpr const char* kCancelledDownload = "download";
// Another process holds the partial file of the same target.
inline constexpr const char* kDownloadRunningElsewhere = "Download already running in another process";

}  // namespace scrivly
