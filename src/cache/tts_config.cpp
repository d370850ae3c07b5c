/*
 * Loads the read-aloud settings as a self-writing value and saves them, both through the same
 * path.
 */
#include "cache/tts_config.h"

#include <cmath>

#include "cache/state_record.h"
#include "cache/tts_config_json.h"

namespace scrivly {

AppResult<std::filesystem::path> tts_config_path() { return state_file_path(kTtsConfigFileName); }

AppResult<TTSConfig> load_tts_config() {
  SCRIVLY_TRY_ASSIGN(auto path, tts_config_path());
  SCRIVLY_TRY_ASSIGN(TtsSettings settings, read_state_record<TtsSettings>(path));
  return TTSConfig::loaded(std::move(settings));
}

AppResult<Unit> save_tts_config(const TtsSettings& config) {
  SCRIVLY_TRY_ASSIGN(auto path, tts_config_path());
  // JSON has no NaN or infinity, so a copy is adjusted field by field: volume NaN with speed 1.5
  // is written as 1.0 and 1.5.
  TtsSettings finite = config;
  if (!std::isfinite(finite.volume)) finite.volume = 1.0f;
  if (!std::isfinite(finite.speed)) finite.speed = 1.0f;
  return write_state_record(path, finite);
}

}  // namespace scrivly
