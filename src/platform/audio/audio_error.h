#pragma once
// An error of the audio output: opening the default device or running it.
// Display: the message. Debug: AudioError("message").

#include <string>

namespace scrivly::audio {

struct AudioError {
  std::string message;

  const std::string& display() const { return message; }
  std::string debug() const;

  friend bool operator==(const AudioError&, const AudioError&) = default;
};

}  // namespace scrivly::audio
