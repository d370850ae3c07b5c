#pragma once
// Engines over the small test models, with voice tables written in the voices file format.

#include <filesystem>
#include <fstream>
#include <string>

#include "murmelo/engine/speech_engine.h"
#include "murmelo/support/speech_model_files.h"
#include "murmelo/support/voice_map_bytes.h"
#include "platform/runtime/task.h"
#include "support/temp_home.h"

namespace scrivly::testing {

// An engine over `model` with `table` as its voices file.
inline Result<murmelo::SpeechEngine, murmelo::KokoroError> engine_with(
    const std::filesystem::path& model, std::initializer_list<std::pair<std::string_view, murmelo::VoicePack>> table) {
  TempDir dir;
  const auto voices = dir.path() / "voices.bin";
  std::ofstream(voices, std::ios::binary) << voice_map_bytes(table);
  return rt::block_on(murmelo::SpeechEngine::create(model, voices));
}

}  // namespace scrivly::testing
