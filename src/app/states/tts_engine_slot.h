#pragma once
// The application-wide slot of the loaded speech engine and audio output. Nothing is loaded
// into it yet, so it holds nothing.

namespace scrivly {

struct TtsEngineSlot {
  friend bool operator==(const TtsEngineSlot&, const TtsEngineSlot&) = default;
};

}  // namespace scrivly
