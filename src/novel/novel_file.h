#pragma once
// A novel file opened for reading: regular files only (a FIFO or a device could block a reader
// for ever), closed when the value goes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "error/app_error.h"

namespace scrivly {

class NovelFile {
 public:
  // Io with the system's error, or InvalidInput "not a regular file" for anything but a file.
  static AppResult<NovelFile> open(const std::filesystem::path& path);

  NovelFile(NovelFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  NovelFile& operator=(NovelFile&& other) noexcept;
  NovelFile(const NovelFile&) = delete;
  NovelFile& operator=(const NovelFile&) = delete;
  ~NovelFile();

  AppResult<std::uint64_t> size() const;
  // Up to `size` bytes from `offset` into `buffer`; 0 at the end of the file.
  AppResult<std::size_t> read_at(std::uint64_t offset, char* buffer, std::size_t size) const;
  // Exactly `size` bytes from `offset`: UnexpectedEof "early eof" when the file ends first.
  AppResult<std::string> read_exact_at(std::uint64_t offset, std::size_t size) const;

 private:
  explicit NovelFile(int fd) : fd_(fd) {}

  int fd_ = -1;
};

}  // namespace scrivly
