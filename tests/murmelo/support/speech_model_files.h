#pragma once
// The small speech models of tools/test_models, written once per test program into a
// temporary folder.

#include <cstdlib>
#include <filesystem>
#include <string>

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

}  // namespace scrivly::testing
