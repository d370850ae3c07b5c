/*
 * Looks voices up by name, builds their display ids and holds the compiled JSON codec for the
 * enum.
 */
#include "vocalith/voice/tts_voice.h"

#include <cctype>

#include "platform/json/codec.h"

namespace scrivly {

std::optional<TTSVoice> tts_voice_from_name(std::string_view name) {
  for (std::size_t i = 0; i < kTtsVoiceCount; ++i) {
    if (kTtsVoiceNames[i] == name) return tts_voice_at(i);
  }
  return std::nullopt;
}

std::string tts_voice_id(TTSVoice voice) {
  std::string_view name = tts_voice_name(voice);
  std::string id;
  id.reserve(name.size() + 1);
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (i == 2) id.push_back('_');
    // tolower() takes values in the range of unsigned char, and a plain char may be negative,
    // hence the inner cast.
    id.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(name[i]))));
  }
  return id;
}

json::Result<TTSVoice> deserialize_tts_voice(json::Reader& in) { return json::read<TTSVoice>(in); }

}  // namespace scrivly

namespace scrivly::json {
// These definitions back the extern template declarations in the header; without them, code that
// relies on those would not link.
template Status read_into(Reader&, TTSVoice&);
template Status write(Writer&, const TTSVoice&);
}  // namespace scrivly::json
