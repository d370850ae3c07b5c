#pragma once
// AppError: the error of the application's own fallible operations.
// display(): one line for people (start-up dialog, rejection of run's promise).
// debug():   Variant(payload) with the payload's structural text (the pages' error dialogs).

#include <optional>
#include <string>
#include <variant>

#include "platform/base/debug_text.h"
#include "platform/base/general_error.h"
#include "platform/base/io_error.h"
#include "platform/base/result.h"
#include "platform/json/error.h"
#include "platform/runtime/task_error.h"
#include "ruvesta/error/book_source_error.h"

namespace scrivly {

// The failure to take an asynchronous lock without waiting.
struct LockError {
  friend bool operator==(const LockError&, const LockError&) = default;
};

struct WarningText {
  std::string message;
};

class AppError {
 public:
  using Payload = std::variant<GeneralError, WarningText, IoError, LockError, json::Error,
                               ruvesta::BookSourceError, rt::TaskError>;
  enum class Kind { General, Warning, Io, Lock, Json, Ruvesta, Task };

  AppError(GeneralError e) : payload_(std::move(e)) {}
  AppError(IoError e) : payload_(std::move(e)) {}
  AppError(LockError e) : payload_(e) {}
  AppError(json::Error e) : payload_(std::move(e)) {}
  AppError(ruvesta::BookSourceError e) : payload_(std::move(e)) {}
  AppError(rt::TaskError e) : payload_(std::move(e)) {}

  static AppError general(std::string message) { return AppError(GeneralError(std::move(message))); }
  static AppError warning(std::string message) { return AppError(Payload(WarningText{std::move(message)})); }

  Kind kind() const { return static_cast<Kind>(payload_.index()); }
  const Payload& payload() const { return payload_; }

  std::string display() const;
  std::string debug() const;

 private:
  explicit AppError(Payload payload) : payload_(std::move(payload)) {}

  Payload payload_;
};

// "General", "Warning", "Io", "Lock", "Json", "Ruvesta", "Task".
const char* app_error_kind_name(AppError::Kind kind);

// "Some(" + debug + ")" or "None": how a page shows its optional error.
std::string debug_optional_error(const std::optional<AppError>& error);

template <class T>
using AppResult = Result<T, AppError>;

}  // namespace scrivly
