#include "vocalith/engine/tts_engine.h"

#include <array>
#include <utility>

#include "murmelo/engine/speech_engine.h"

namespace scrivly {

namespace {

// The synthesizer's voice for each TTSVoice, by index.
std::array<murmelo::VoiceId, kTtsVoiceCount> model_voice_table() {
  std::array<murmelo::VoiceId, kTtsVoiceCount> table{};
  for (std::size_t i = 0; i < kTtsVoiceCount; ++i) {
    const std::string id = tts_voice_id(tts_voice_at(i));
    for (std::size_t v = murmelo::kFirstV11Position; v < murmelo::kVoiceIdCount; ++v) {
      const auto voice_id = static_cast<murmelo::VoiceId>(v);
      if (murmelo::voice_name(murmelo::Voice::v11(voice_id, 1)) == id) table[i] = voice_id;
    }
  }
  return table;
}

}  // namespace

murmelo::Voice model_voice(TTSVoice voice) {
  static const std::array<murmelo::VoiceId, kTtsVoiceCount> table = model_voice_table();
  return murmelo::Voice::v11(table[tts_voice_index(voice)], 1);
}

rt::Awaitable<Result<TTSEngine, TtsError>> create_tts_engine(std::filesystem::path model_path,
                                                             std::filesystem::path voices_path,
                                                             OpenOutputStream open_output) {
  auto creating = murmelo::SpeechEngine::create(std::move(model_path), std::move(voices_path));
  Result<murmelo::SpeechEngine, murmelo::KokoroError> engine = co_await std::move(creating);
  if (!engine.ok()) co_return err(TtsError(std::move(engine).error()));
  Result<audio::OutputStream, audio::AudioError> stream = open_output();
  if (!stream.ok()) co_return err(TtsError(std::move(stream).error()));
  co_return TTSEngine{std::make_shared<audio::OutputStream>(std::move(stream).value()),
                      engine_synthesizer(std::move(engine).value())};
}

}  // namespace scrivly
