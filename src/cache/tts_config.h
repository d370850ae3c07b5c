#pragma once
// The read-aloud settings and "tts_config.json".
//
// A TTSConfig given by load_tts_config (read from the file, or the defaults when there is none)
// writes the file when it is dropped or replaced (see StateFileValue).

#include <filesystem>

#include "cache/state_file_value.h"
#include "error/app_error.h"
#include "vocalith/voice/tts_voice.h"

namespace scrivly {

inline constexpr const char* kTtsConfigFileName = "tts_config.json";

// What tts_config.json holds.
struct TtsSettings {
  float volume = 1.0f;
  float speed = 1.0f;
  TTSVoice voice = kDefaultTtsVoice;
  bool auto_play = false;

  friend bool operator==(const TtsSettings&, const TtsSettings&) = default;
};

// Writes the settings: General (no data directory), Io or Json (writing failed). A volume or speed
// that is not a finite number is written as 1.0.
AppResult<Unit> save_tts_config(const TtsSettings& config);

// The default value (the starting value of the application's state) never writes itself.
class TTSConfig final : public StateFileValue<TTSConfig, TtsSettings, &save_tts_config> {};

// The data directory joined with "tts_config.json"; data_dir's error as General.
AppResult<std::filesystem::path> tts_config_path();

// The saved settings (the defaults when the file cannot be opened), as a value that writes itself
// when dropped. A file that is not the record gives Json with the reader's message and position.
AppResult<TTSConfig> load_tts_config();

}  // namespace scrivly
