#pragma once
// The two files the read-aloud engine loads, written for tests into a folder: the small echo
// test model and a voices file with zf_001, or any bytes as the voices file.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "murmelo/support/speech_model_files.h"
#include "murmelo/support/voice_map_bytes.h"
#include "support/temp_home.h"

namespace scrivly::testing {

class EngineFiles {
 public:
  // In a temporary folder of its own.
  EngineFiles() : own_(std::in_place) { place(own_->path()); }
  // Under `folder`, with the names the application uses.
  explicit EngineFiles(const std::filesystem::path& folder) { place(folder); }
  const std::filesystem::path& model() const { return model_; }
  const std::filesystem::path& voices() const { return voices_; }

  void write_voices(const std::string& bytes) const { std::ofstream(voices_, std::ios::binary) << bytes; }
  void write_good_voices() const {
    murmelo::VoicePack pack(4, murmelo::StyleRow{murmelo::StyleVector(8, 0.5f)});
    write_voices(voice_map_bytes({{"zf_001", pack}}));
  }
  void copy_model() const { std::filesystem::copy_file(SpeechModels::model("echo_v11.onnx"), model_); }

 private:
  void place(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    model_ = folder / "kokoro-v1.1-zh.onnx";
    voices_ = folder / "voices-v1.1-zh.bin";
  }

  std::optional<TempDir> own_;
  std::filesystem::path model_;
  std::filesystem::path voices_;
};

}  // namespace scrivly::testing
