#pragma once
// VoiceSelect: the voice row of the read-aloud settings. Left/'h' and Right/'l' step through
// the voices (wrapping at both ends), shown between their neighbours; the highlighted voice is
// stored in the read-aloud settings only after one second without a further step.

#include <chrono>

#include "platform/ui/ui.h"
#include "vocalith/voice/tts_voice.h"

namespace scrivly {

inline constexpr std::chrono::milliseconds kVoiceCommitDelay{1000};

struct VoiceNeighbours {
  TTSVoice previous;
  TTSVoice next;
};

// The voices before and after `voice` in the chooser's order, wrapping around.
VoiceNeighbours voice_neighbours(TTSVoice voice);

struct VoiceSelectProps {
  bool is_active = false;
};

ui::Element VoiceSelect(ui::Hooks& hooks, VoiceSelectProps props);

}  // namespace scrivly
