#pragma once
// A file-system or operating-system error: its kind, the OS error code and the system message.
// Display: "No such file or directory (os error 2)".
// Debug:   Os { code: 2, kind: NotFound, message: "No such file or directory" }
// Errors made by the program itself (no OS code) display as their message and debug as
// Custom { kind: InvalidData, error: "message" }.

#include <optional>
#include <string>
#include <string_view>

namespace scrivly {

class IoError {
 public:
  // From an errno value.
  static IoError from_errno(int code);
  // From the current errno.
  static IoError last_os_error();
  // An error of the program's own, with a kind name such as "InvalidData" or "Other".
  static IoError custom(std::string kind, std::string message);

  std::optional<int> os_code() const { return code_; }
  const std::string& kind() const { return kind_; }
  const std::string& message() const { return message_; }

  std::string display() const;
  std::string debug() const;

  friend bool operator==(const IoError&, const IoError&) = default;

 private:
  IoError(std::optional<int> code, std::string kind, std::string message)
      : code_(code), kind_(std::move(kind)), message_(std::move(message)) {}

  std::optional<int> code_;
  std::string kind_;
  std::string message_;
};

// The kind name of an errno value ("NotFound", "PermissionDenied", ...; "Uncategorized" otherwise).
std::string_view io_error_kind_name(int code);

}  // namespace scrivly
