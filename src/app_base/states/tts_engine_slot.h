#pragma once
// The application-wide slot of the loaded read-aloud engine (vocalith/engine/tts_engine.h):
// empty at start, filled once by the settings panel's engine load, never emptied again. A load
// that failed leaves its error, which the reading page shows when read-aloud is asked for.

#include <memory>

namespace scrivly {

struct TTSEngine;
class TtsError;

struct TtsEngineSlot {
  std::shared_ptr<const TTSEngine> engine{};
  std::shared_ptr<const TtsError> load_error{};  // the last failed load's; null once one succeeds
  friend bool operator==(const TtsEngineSlot&, const TtsEngineSlot&) = default;
};

}  // namespace scrivly
