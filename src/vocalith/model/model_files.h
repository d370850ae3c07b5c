#pragma once
// Where the speech model lives: ".vocalith" in the home folder, the model and voices files in
// its folder "kokoro", and the address each is downloaded from.

#include <filesystem>
#include <string>

#include "platform/base/result.h"
#include "vocalith/error/tts_error.h"

namespace scrivly {

inline constexpr const char* kModelFileName = "kokoro-v1.1-zh.onnx";
inline constexpr const char* kVoicesFileName = "voices-v1.1-zh.bin";
// Overrides the build's base address when set and not empty (tests use a loopback server).
inline constexpr const char* kModelBaseUrlVariable = "SCRIVLY_MODEL_BASE_URL";

// The home folder joined with ".vocalith" (not created here); OtherError "No home directory
// found" without a home folder.
Result<std::filesystem::path, TtsError> model_dir();

// model_dir()/kokoro/<file name>.
std::filesystem::path model_file_path(const std::filesystem::path& model_folder);
std::filesystem::path voices_file_path(const std::filesystem::path& model_folder);

// The base address the files are fetched from, ending with the file name appended.
std::string model_base_url();

}  // namespace scrivly
