#pragma once
// Reading and writing whole files in the cache tests.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace scrivly::testing
