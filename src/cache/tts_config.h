#pragma once
// The read-aloud settings and "tts_config.json".
//
// A TTSConfig is move-only. A value given by load_tts_config (read from the file, or the defaults
// when there is none) writes the file when it is dropped or replaced, ignoring a failure; the
// default-constructed value (the starting value of the application's state) never does, and
// neither does a moved-from value or a clone_for_display() copy.

#include <filesystem>

#include "cache/save_on_drop.h"
#include "error/app_error.h"
#include "vocalith/voice/tts_voice.h"

namespace scrivly {

inline constexpr const char* kTtsConfigFileName = "tts_config.json";

class TTSConfig {
 public:
  float volume = 1.0f;
  float speed = 1.0f;
  TTSVoice voice = kDefaultTtsVoice;
  bool auto_play = false;

  // The defaults; this value never writes itself.
  TTSConfig() = default;
  TTSConfig(TTSConfig&&) noexcept = default;
  // The replaced value writes itself first (when it is one that does).
  TTSConfig& operator=(TTSConfig&& other);
  ~TTSConfig();

  // The same settings in a value that never writes itself.
  TTSConfig clone_for_display() const;
  bool saves_on_drop() const { return static_cast<bool>(save_on_drop_); }
  // For a value that writes itself: writes the file now instead of when dropped (it no longer
  // writes then) and returns the failure. Any other value writes nothing.
  AppResult<Unit> save_now();

  // Compares the settings only.
  friend bool operator==(const TTSConfig& a, const TTSConfig& b) {
    return a.volume == b.volume && a.speed == b.speed && a.voice == b.voice && a.auto_play == b.auto_play;
  }

 private:
  friend AppResult<TTSConfig> load_tts_config();
  void save_if_marked() const;

  SaveOnDrop save_on_drop_;
};

// The data directory joined with "tts_config.json"; data_dir's error as General.
AppResult<std::filesystem::path> tts_config_path();

// The saved settings (the defaults when the file cannot be opened), as a value that writes itself
// when dropped. A file that is not the record gives Json with the reader's message and position.
AppResult<TTSConfig> load_tts_config();

// Writes the settings: General (no data directory), Io or Json (writing failed). A volume or speed
// that is not a finite number is written as 1.0.
AppResult<Unit> save_tts_config(const TTSConfig& config);

}  // namespace scrivly
