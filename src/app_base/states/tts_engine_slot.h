#pragma once
// The application-wide slot of the loaded read-aloud engine (vocalith/engine/tts_engine.h):
// empty at start, filled once by the settings panel's engine load, never emptied again.

#include <memory>

namespace scrivly {

struct TTSEngine;

struct TtsEngineSlot {
  std::shared_ptr<const TTSEngine> engine;
  friend bool operator==(const TtsEngineSlot&, const TtsEngineSlot&) = default;
};

}  // namespace scrivly
