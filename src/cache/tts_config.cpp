#include "cache/tts_config.h"

#include <cmath>

#include "cache/state_record.h"
#include "cache/tts_config_json.h"

namespace scrivly {

TTSConfig& TTSConfig::operator=(TTSConfig&& other) {
  if (this == &other) return *this;
  save_if_marked();
  volume = other.volume;
  speed = other.speed;
  voice = other.voice;
  auto_play = other.auto_play;
  save_on_drop_ = std::move(other.save_on_drop_);
  return *this;
}

TTSConfig::~TTSConfig() { save_if_marked(); }

TTSConfig TTSConfig::clone_for_display() const {
  TTSConfig copy;
  copy.volume = volume;
  copy.speed = speed;
  copy.voice = voice;
  copy.auto_play = auto_play;
  return copy;
}

void TTSConfig::save_if_marked() const {
  if (save_on_drop_) (void)save_tts_config(*this);
}

AppResult<Unit> TTSConfig::save_now() {
  if (!save_on_drop_.take()) return Unit{};
  return save_tts_config(*this);
}

AppResult<std::filesystem::path> tts_config_path() { return state_file_path(kTtsConfigFileName); }

AppResult<TTSConfig> load_tts_config() {
  SCRIVLY_TRY_ASSIGN(auto path, tts_config_path());
  TTSConfig config;
  Result<std::optional<std::string>, IoError> text = read_state_text(path);
  if (!text.ok()) return err(unreadable_state_file(std::move(text).error()));
  if (*text) {
    SCRIVLY_TRY_ASSIGN(config, parse_state_record<TTSConfig>(**text));
  }
  config.save_on_drop_ = SaveOnDrop::marked();
  return config;
}

AppResult<Unit> save_tts_config(const TTSConfig& config) {
  SCRIVLY_TRY_ASSIGN(auto path, tts_config_path());
  TTSConfig finite = config.clone_for_display();
  if (!std::isfinite(finite.volume)) finite.volume = 1.0f;
  if (!std::isfinite(finite.speed)) finite.speed = 1.0f;
  return write_state_record(path, finite);
}

}  // namespace scrivly
