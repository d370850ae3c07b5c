#pragma once
// Reading and writing whole files in the cache tests.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace scrivly::testing {

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

inline void write_file(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The state writer's temporary files anywhere below `dir`.
inline std::vector<std::filesystem::path> state_temporaries_under(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.path().filename().string().find(".scrivly-tmp-") != std::string::npos) found.push_back(entry.path());
  }
  return found;
}

// A pretty JSON list of `count` strings of 64 `letter`s: a state file's text of some size.
inline std::string pretty_list(char letter, std::size_t count) {
  std::string text = "[\n";
  for (std::size_t i = 0; i < count; ++i) text += std::string("  \"") + std::string(64, letter) + (i + 1 < count ? "\",\n" : "\"\n");
  return text + "]";
}

}  // namespace scrivly::testing
