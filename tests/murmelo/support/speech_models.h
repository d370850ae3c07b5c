#pragma once
// The small speech models of tools/test_models, written once per test program into a
// temporary folder, and engines over them with voice tables written in the voices file format.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "murmelo/engine/speech_engine.h"
#include "murmelo/support/voice_map_bytes.h"
#include "platform/runtime/task.h"
#include "support/temp_home.h"

namespace scrivly::testing {

class SpeechModels {
 public:
  // The folder holding the models that tools/test_models/make_speech_models.py describes.
  static const std::filesystem::path& folder() {
    static SpeechModels* models = new SpeechModels();  // lives for the test program
    return models->dir_.path();
  }
  static std::filesystem::path model(const char* name) { return folder() / name; }

 private:
  SpeechModels() {
    const char* source = std::getenv("SCRIVLY_SOURCE_DIR");
    const std::string script = std::string(source ? source : ".") + "/tools/test_models/make_speech_models.py";
    const std::string command = "/usr/bin/python3 " + script + " " + dir_.path().string();
    if (std::system(command.c_str()) != 0) std::abort();
  }
  TempDir dir_;
};

// An engine over `model` with `table` as its voices file.
inline Result<murmelo::SpeechEngine, murmelo::KokoroError> engine_with(
    const std::filesystem::path& model, std::initializer_list<std::pair<std::string_view, murmelo::VoicePack>> table) {
  TempDir dir;
  const auto voices = dir.path() / "voices.bin";
  std::ofstream(voices, std::ios::binary) << voice_map_bytes(table);
  return rt::block_on(murmelo::SpeechEngine::create(model, voices));
}

}  // namespace scrivly::testing
