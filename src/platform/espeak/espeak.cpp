#include "platform/espeak/espeak.h"

#include <espeak-ng/speak_lib.h>

#include <cstdio>
#include <mutex>

#include "platform/base/shared_library.h"

namespace scrivly::espeak {

namespace {

using TextToPhonemes = decltype(&espeak_TextToPhonemes);

// Every engine call holds this lock.
std::mutex& engine_mutex() {
  static std::mutex* const mutex = new std::mutex();  // never destroyed: used until exit
  return *mutex;
}

// Opened at first use and never closed, even when the engine does not start: what the engine
// set up lives on in the library.
const Result<SharedLibrary, GeneralError>& library() {
  static const auto* const opened =
      new Result<SharedLibrary, GeneralError>(SharedLibrary::open(SCRIVLY_ESPEAK_LIBRARY_FILE));
  return *opened;
}

// Initialises the engine and chooses the voice; the function that converts text.
Result<TextToPhonemes, std::string> start_engine() {
  if (!library()) return err(library().error().joined());
  const SharedLibrary& opened = library().value();
  auto initialize = opened.function<decltype(&espeak_Initialize)>("espeak_Initialize");
  auto set_voice = opened.function<decltype(&espeak_SetVoiceByName)>("espeak_SetVoiceByName");
  auto text_to_phonemes = opened.function<TextToPhonemes>("espeak_TextToPhonemes");
  if (!initialize) return err(initialize.error().joined());
  if (!set_voice) return err(set_voice.error().joined());
  if (!text_to_phonemes) return err(text_to_phonemes.error().joined());
  std::lock_guard lock(engine_mutex());
  // The sample rate, or 0 (or below) when the phoneme data could not be read.
  if (initialize.value()(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) <= 0)
    return err(std::string("the phoneme data could not be read"));
  if (set_voice.value()("en-us") != EE_OK) return err(std::string("voice \"en-us\" not found"));
  return text_to_phonemes.value();
}

// Started once; nullptr when the engine could not start (reported then).
TextToPhonemes engine() {
  static const TextToPhonemes started = [] {
    Result<TextToPhonemes, std::string> engine = start_engine();
    if (!engine) {
      std::fprintf(stderr, "English pronunciation could not be loaded (%s): no English words will be spoken\n",
                   engine.error().c_str());
      return TextToPhonemes{nullptr};
    }
    return engine.value();
  }();
  return started;
}

}  // namespace

bool load_once() { return engine() != nullptr; }

std::optional<std::string> word_to_ipa(std::string_view word) {
  if (word.size() > kMaxWordBytes) return std::nullopt;
  const TextToPhonemes text_to_phonemes = engine();
  if (!text_to_phonemes) return std::nullopt;
  const std::string input(word);
  std::lock_guard lock(engine_mutex());
  std::string phonemes;
  // One clause per call, until the input is used up.
  const void* cursor = input.c_str();
  while (cursor) {
    const char* clause = text_to_phonemes(&cursor, espeakCHARS_UTF8, espeakPHONEMES_IPA);
    if (clause) phonemes += clause;
  }
  return phonemes;
}

}  // namespace scrivly::espeak
