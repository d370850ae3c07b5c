/*
 * Ties a voice's generation to its position in VoiceId, with kFirstV11Position as the border: the
 * factories assert it, and the speed getters test it before they read the variant.
 */
#include "murmelo/voices/voice.h"

#include <cassert>

namespace scrivly::murmelo {

namespace {
std::size_t position(VoiceId id) { return static_cast<std::size_t>(id); }
}  // namespace

Voice Voice::v10(VoiceId id, float speed) {
  assert(position(id) < kFirstV11Position);
  return Voice(id, speed);
}

Voice Voice::v11(VoiceId id, std::int32_t speed) {
  assert(position(id) >= kFirstV11Position);
  return Voice(id, speed);
}

std::string_view voice_name(Voice voice) { return kVoiceIdNames[position(voice.id())]; }

bool is_v11(Voice voice) { return position(voice.id()) >= kFirstV11Position; }

bool is_v10(Voice voice) { return !is_v11(voice); }

Result<float, KokoroError> speed_v10(Voice voice) {
  if (!is_v10(voice)) return err(KokoroError::voice_version_invalid("Expect version 1.0"));
  // std::get throws when the variant holds the other type, so this relies on v10 having paired a
  // first-generation id with a float.
  return std::get<float>(voice.speed_);
}

Result<std::int32_t, KokoroError> speed_v11(Voice voice) {
  if (!is_v11(voice)) return err(KokoroError::voice_version_invalid("Expect version 1.1"));
  return std::get<std::int32_t>(voice.speed_);
}

}  // namespace scrivly::murmelo
