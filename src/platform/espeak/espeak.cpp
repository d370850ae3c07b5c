#include "platform/espeak/espeak.h"

#include <espeak-ng/speak_lib.h>

#include <cstdio>
#include <mutex>

namespace scrivly::espeak {

namespace {

// Every engine call holds this lock.
std::mutex& engine_mutex() {
  static std::mutex* const mutex = new std::mutex();  // never destroyed: used until exit
  return *mutex;
}

bool initialise() {
  std::lock_guard lock(engine_mutex());
  // The sample rate, or 0 (or below) when the phoneme data could not be read.
  if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) <= 0) {
    std::fprintf(stderr, "English pronunciation data could not be loaded: no English words will be spoken\n");
    return false;
  }
  if (espeak_SetVoiceByName("en-us") != EE_OK) {
    std::fprintf(stderr, "English pronunciation voice \"en-us\" not found: no English words will be spoken\n");
    return false;
  }
  return true;
}

}  // namespace

bool load_once() {
  static const bool loaded = initialise();
  return loaded;
}

std::optional<std::string> word_to_ipa(std::string_view word) {
  if (word.size() > kMaxWordBytes || !load_once()) return std::nullopt;
  const std::string input(word);
  std::lock_guard lock(engine_mutex());
  std::string phonemes;
  // One clause per call, until the input is used up.
  const void* cursor = input.c_str();
  while (cursor) {
    const char* clause = espeak_TextToPhonemes(&cursor, espeakCHARS_UTF8, espeakPHONEMES_IPA);
    if (clause) phonemes += clause;
  }
  return phonemes;
}

}  // namespace scrivly::espeak
