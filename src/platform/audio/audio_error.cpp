/*
 * Builds the debug text by quoting the message and wrapping it in the type's name.
 */
#include "platform/audio/audio_error.h"

#include "platform/base/debug_text.h"

namespace scrivly::audio {

std::string AudioError::debug() const { return debug_variant("AudioError", debug_quote(message)); }

}  // namespace scrivly::audio
