#pragma once
// The JSON form of the read-aloud settings ("tts_config.json").

#include "cache/tts_config.h"
#include "platform/json/json.h"

namespace scrivly {

constexpr auto json_description(json::Type<TtsSettings>) {
  return json::record<TtsSettings>("TTSConfig", json::field("volume", &TtsSettings::volume),
                                   json::field("speed", &TtsSettings::speed), json::field("voice", &TtsSettings::voice),
                                   json::field("auto_play", &TtsSettings::auto_play));
}
}  // namespace scrivly
