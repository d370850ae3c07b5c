#pragma once
// Paths whose form differs between Linux and macOS, for tests.

#include <filesystem>
#include <optional>
#include <string>

#if defined(__APPLE__)
#include <mach-o/dyld.h>

#include <cstdint>
#else
#include <unistd.h>
#endif

namespace scrivly::testing {

// The running test program, for tests that start it again in a child process.
inline std::string self_executable() {
#if defined(__APPLE__)
  std::uint32_t size = 0;
  _NSGetExecutablePath(nullptr, &size);
  std::string path(size, '\0');
  if (_NSGetExecutablePath(path.data(), &size) != 0) return {};
  path.resize(path.find('\0'));
  return path;
#else
  return "/proc/self/exe";
#endif
}

// A regular file that opens but whose reads fail with EIO, where the system has one (Linux's
// /proc/self/mem at offset 0); nullopt elsewhere.
inline std::optional<std::filesystem::path> file_that_fails_to_read() {
#if defined(__linux__)
  return std::filesystem::path("/proc/self/mem");
#else
  return std::nullopt;
#endif
}

}  // namespace scrivly::testing
