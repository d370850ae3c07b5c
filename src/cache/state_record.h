#pragma once
// Reading and writing a described record (platform/json) as the text of a state file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cache/state_file.h"
#include "error/app_error.h"
#include "platform/json/json.h"

namespace scrivly {

// The record in a state file's text; the reader's error (with its position) as Json.
template <class T>
AppResult<T> parse_state_record(std::string_view text) {
  json::Result<T> record = json::from_text<T>(text);
  if (!record.ok()) return err(AppError(std::move(record).error()));
  return std::move(record).value();
}

// The record in the state file at `path`, or a default record when the file cannot be opened.
// A file that opened but could not be read gives `unreadable(error)`; a text that is not the
// record gives the reader's error (with its position) as Json.
template <class T>
AppResult<T> read_state_record(const std::filesystem::path& path, AppError (*unreadable)(IoError) = &unreadable_state_file) {
  Result<std::optional<std::string>, IoError> text = read_state_text(path);
  if (!text.ok()) return err(unreadable(std::move(text).error()));
  if (!*text) return T{};
  return parse_state_record<T>(**text);
}

// Writes the record's pretty text through the atomic writer; a record that cannot be written
// (a path that is not UTF-8) gives Json and leaves the file as it was.
template <class T>
AppResult<Unit> write_state_record(const std::filesystem::path& path, const T& record) {
  json::Result<std::string> text = json::to_text(record);
  if (!text.ok()) return err(AppError(std::move(text).error()));
  return write_state_text(path, *text);
}

}  // namespace scrivly
