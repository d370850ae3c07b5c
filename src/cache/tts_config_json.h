#pragma once
// The JSON form of the read-aloud settings ("tts_config.json").

#include "cache/tts_config.h"
#include "platform/json/json.h"

namespace scrivly {

constexpr auto json_description(json::Type<TTSConfig>) {
  return json::record<TTSConfig>("TTSConfig", json::field("volume", &TTSConfig::volume),
                                 json::field("speed", &TTSConfig::speed), json::field("voice", &TTSConfig::voice),
                                 json::field("auto_play", &TTSConfig::auto_play));
}
}  // namespace scrivly
