#include "platform/espeak/espeak.h"

#include <espeak-ng/speak_lib.h>

#include <cstdio>
#include <mutex>

#include "platform/base/shared_library.h"

namespace scrivly::espeak {

namespace {

// The library, opened at first use, with the engine initialised and the voice chosen.
struct Engine {
  SharedLibrary library;
  decltype(&espeak_TextToPhonemes) text_to_phonemes = nullptr;
};

// Every engine call holds this lock.
std::mutex& engine_mutex() {
  static std::mutex* const mutex = new std::mutex();  // never destroyed: used until exit
  return *mutex;
}

std::string text_of(const GeneralError& error) {
  std::string text = error.message;
  for (const std::string& cause : error.causes) text += ": " + cause;
  return text;
}

Result<Engine, std::string> start_engine() {
  Result<SharedLibrary, GeneralError> library = SharedLibrary::open(SCRIVLY_ESPEAK_LIBRARY_FILE);
  if (!library) return err(text_of(library.error()));
  auto initialize = library->function<decltype(&espeak_Initialize)>("espeak_Initialize");
  auto set_voice = library->function<decltype(&espeak_SetVoiceByName)>("espeak_SetVoiceByName");
  auto text_to_phonemes = library->function<decltype(&espeak_TextToPhonemes)>("espeak_TextToPhonemes");
  if (!initialize) return err(text_of(initialize.error()));
  if (!set_voice) return err(text_of(set_voice.error()));
  if (!text_to_phonemes) return err(text_of(text_to_phonemes.error()));
  std::lock_guard lock(engine_mutex());
  // The sample rate, or 0 (or below) when the phoneme data could not be read.
  if (initialize.value()(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) <= 0)
    return err(std::string("the phoneme data could not be read"));
  if (set_voice.value()("en-us") != EE_OK) return err(std::string("voice \"en-us\" not found"));
  return Engine{std::move(library).value(), text_to_phonemes.value()};
}

// Started once and kept until exit; nullptr when it could not start (reported then).
const Engine* engine() {
  static const Engine* const started = []() -> const Engine* {
    Result<Engine, std::string> engine = start_engine();
    if (!engine) {
      std::fprintf(stderr, "English pronunciation could not be loaded (%s): no English words will be spoken\n",
                   engine.error().c_str());
      return nullptr;
    }
    return new Engine(std::move(engine).value());
  }();
  return started;
}

}  // namespace

bool load_once() { return engine() != nullptr; }

std::optional<std::string> word_to_ipa(std::string_view word) {
  if (word.size() > kMaxWordBytes) return std::nullopt;
  const Engine* const started = engine();
  if (!started) return std::nullopt;
  const std::string input(word);
  std::lock_guard lock(engine_mutex());
  std::string phonemes;
  // One clause per call, until the input is used up.
  const void* cursor = input.c_str();
  while (cursor) {
    const char* clause = started->text_to_phonemes(&cursor, espeakCHARS_UTF8, espeakPHONEMES_IPA);
    if (clause) phonemes += clause;
  }
  return phonemes;
}

}  // namespace scrivly::espeak
