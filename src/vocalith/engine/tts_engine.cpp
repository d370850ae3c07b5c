/*
 * Matches app voices to synthesizer voices and builds the loaded engine in two steps, speech
 * engine first and output device second. The device is opened on the blocking pool and raced
 * against a timer, so a caller waits for the timeout at most. The opened stream travels in a
 * shared pointer whose deleter sends the close back to the pool, whoever drops the last reference.
 */
#include "vocalith/engine/tts_engine.h"

#include <asio/post.hpp>

#include <array>
#include <string>
#include <utility>

#include "murmelo/engine/speech_engine.h"
#include "platform/runtime/blocking.h"
#include "platform/runtime/select.h"
#include "platform/runtime/time.h"

namespace scrivly {

namespace {

// The synthesizer's voice for each TTSVoice, by index.
std::array<murmelo::VoiceId, kTtsVoiceCount> model_voice_table() {
  // Built by comparing names, so the order of TTSVoice and that of VoiceId are independent. An id
  // that matches no name keeps the value-initialized entry.
  std::array<murmelo::VoiceId, kTtsVoiceCount> table{};
  for (std::size_t i = 0; i < kTtsVoiceCount; ++i) {
    const std::string id = tts_voice_id(tts_voice_at(i));
    // The scan starts at kFirstV11Position, so earlier positions are never candidates.
    for (std::size_t v = murmelo::kFirstV11Position; v < murmelo::kVoiceIdCount; ++v) {
      const auto voice_id = static_cast<murmelo::VoiceId>(v);
      if (murmelo::voice_name(murmelo::Voice::v11(voice_id, 1)) == id) table[i] = voice_id;
    }
  }
  return table;
}

// Closing a device can block as long as opening it: the stream goes to the blocking pool.
std::shared_ptr<audio::OutputStream> closed_on_the_pool(audio::OutputStream stream) {
  // The deleter only posts the delete, so dropping the last reference returns without waiting for
  // the device.
  return std::shared_ptr<audio::OutputStream>(new audio::OutputStream(std::move(stream)), [](audio::OutputStream* open) {
    asio::post(rt::Runtime::shared().blocking_pool(), [open] { delete open; });
  });
}

std::string open_timeout_text(std::chrono::milliseconds timeout) {
  return "the default output device did not open within " + std::to_string(timeout.count()) + " ms";
}

// The result of select tells who won: index 0 is the open, with its stream or its own error, and
// index 1 is the timer.
rt::Awaitable<Result<std::shared_ptr<audio::OutputStream>, audio::AudioError>> open_output_within(
    OpenOutputStream open_output, std::chrono::milliseconds timeout) {
  using Opened = Result<std::shared_ptr<audio::OutputStream>, audio::AudioError>;
  // When the wait gives up first, the open goes on and its stream is dropped on the pool.
  auto opening = rt::spawn_blocking([open_output = std::move(open_output)]() -> Opened {
    Result<audio::OutputStream, audio::AudioError> opened = open_output();
    if (!opened.ok()) return err(std::move(opened).error());
    // Wrapped while still on the pool thread, so a result nobody waits for any more already
    // carries the pool deleter.
    return closed_on_the_pool(std::move(opened).value());
  });
  auto waiting = rt::sleep(timeout);
  auto race = rt::select(std::move(opening), std::move(waiting));
  auto outcome = co_await std::move(race);
  // With a timeout of 3000 ms the text ends in "within 3000 ms".
  if (outcome.index() == 1) co_return err(audio::AudioError{open_timeout_text(timeout)});
  co_return std::move(std::get<0>(outcome));
}

}  // namespace

murmelo::Voice model_voice(TTSVoice voice) {
  // The table is filled once, on the first call, and later calls only index it.
  static const std::array<murmelo::VoiceId, kTtsVoiceCount> table = model_voice_table();
  return murmelo::Voice::v11(table[tts_voice_index(voice)], 1);
}

rt::Awaitable<Result<TTSEngine, TtsError>> create_tts_engine(std::filesystem::path model_path,
                                                             std::filesystem::path voices_path,
                                                             OpenOutputStream open_output,
                                                             std::chrono::milliseconds open_timeout) {
  auto creating = murmelo::SpeechEngine::create(std::move(model_path), std::move(voices_path));
  Result<murmelo::SpeechEngine, murmelo::KokoroError> engine = co_await std::move(creating);
  // Returning here means the device is not opened at all when the model or voices fail to load.
  if (!engine.ok()) co_return err(TtsError(std::move(engine).error()));
  auto opening = open_output_within(std::move(open_output), open_timeout);
  Result<std::shared_ptr<audio::OutputStream>, audio::AudioError> stream = co_await std::move(opening);
  if (!stream.ok()) co_return err(TtsError(std::move(stream).error()));
  co_return TTSEngine{std::move(stream).value(), engine_synthesizer(std::move(engine).value())};
}

}  // namespace scrivly
