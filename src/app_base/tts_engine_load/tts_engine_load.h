#pragma once
// Loading the read-aloud engine into the application's engine slot once both model files are on
// disk.

#include <filesystem>

#include "app_base/states/app_states.h"
#include "vocalith/engine/tts_engine.h"

namespace scrivly {

// Fills `slot` with a new engine when both files exist and the slot is empty; a failed load
// leaves it empty, with the load's error kept beside it.
rt::Awaitable<void> load_tts_engine(std::filesystem::path model_path, std::filesystem::path voices_path,
                                    TtsEngineState slot, OpenOutputStream open_output = audio::OutputStream::open_default);

}  // namespace scrivly
