/*
 * Turns errno values into errors that carry a code, a kind name and the system's message, and
 * renders them as text. System errors all pass through from_errno; custom errors have no code, and
 * that absence selects the shorter form in both display and debug.
 */
#include "platform/base/io_error.h"

#include <cerrno>
#include <cstring>

#include "platform/base/debug_text.h"

namespace scrivly {

namespace {

struct KindName {
  int code;
  std::string_view name;
};

// Searched from the top by code. Several codes may share a name, as EPERM and EACCES do, so a name
// cannot be turned back into one code.
constexpr KindName kKindNames[] = {
    {EPERM, "PermissionDenied"},      {EACCES, "PermissionDenied"},
    {ENOENT, "NotFound"},             {EINTR, "Interrupted"},
    {E2BIG, "ArgumentListTooLong"},   {EAGAIN, "WouldBlock"},
    {ENOMEM, "OutOfMemory"},          {EBUSY, "ResourceBusy"},
    {EEXIST, "AlreadyExists"},        {EXDEV, "CrossesDevices"},
    {ENOTDIR, "NotADirectory"},       {EISDIR, "IsADirectory"},
    {EINVAL, "InvalidInput"},         {ETXTBSY, "ExecutableFileBusy"},
    {EFBIG, "FileTooLarge"},          {ENOSPC, "StorageFull"},
    {ESPIPE, "NotSeekable"},          {EROFS, "ReadOnlyFilesystem"},
    {EMLINK, "TooManyLinks"},         {EPIPE, "BrokenPipe"},
    {EDEADLK, "Deadlock"},            {ENAMETOOLONG, "InvalidFilename"},
    {ENOSYS, "Unsupported"},          {ENOTEMPTY, "DirectoryNotEmpty"},
    {ELOOP, "FilesystemLoop"},        {EADDRINUSE, "AddrInUse"},
    {EADDRNOTAVAIL, "AddrNotAvailable"}, {ENETDOWN, "NetworkDown"},
    {ENETUNREACH, "NetworkUnreachable"}, {ECONNABORTED, "ConnectionAborted"},
    {ECONNRESET, "ConnectionReset"},  {ENOTCONN, "NotConnected"},
    {ETIMEDOUT, "TimedOut"},          {ECONNREFUSED, "ConnectionRefused"},
    {EHOSTUNREACH, "HostUnreachable"}, {ESTALE, "StaleNetworkFileHandle"},
    {EDQUOT, "FilesystemQuotaExceeded"},
};

// strerror_r comes in two forms: GNU's returns the text (maybe a static string instead of the
// buffer), POSIX's (macOS, or glibc without _GNU_SOURCE) returns 0 after filling the buffer.
// Only the overload for this system's form is called.
[[maybe_unused]] const char* message_text(char* text, const char*) { return text; }
// For an unknown code macOS fills the buffer ("Unknown error: 1234") and reports EINVAL.
[[maybe_unused]] const char* message_text(int result, const char* buffer) { return result == 0 || buffer[0] != '\0' ? buffer : nullptr; }

// The buffer starts zeroed, so an empty first character shows that strerror_r wrote nothing. The
// text is copied into a string before the buffer goes out of scope.
std::string system_message(int code) {
  char buffer[256] = {};
  const char* text = message_text(strerror_r(code, buffer, sizeof buffer), buffer);
  return text ? std::string(text) : std::string("Unknown error");
}

}  // namespace

// The view refers to string literals and therefore stays valid for the whole run. A code that is
// not in the table is no failure; it gets the fallback name.
std::string_view io_error_kind_name(int code) {
  for (const auto& entry : kKindNames) {
    if (entry.code == code) return entry.name;
  }
  return "Uncategorized";
}

IoError IoError::from_errno(int code) {
  return IoError(code, std::string(io_error_kind_name(code)), system_message(code));
}

// errno is overwritten by later calls, so this has to run right after the one that failed, before
// any cleanup that could change it.
IoError IoError::last_os_error() { return from_errno(errno); }

IoError IoError::custom(std::string kind, std::string message) {
  return IoError(std::nullopt, std::move(kind), std::move(message));
}

// On Linux, ENOENT gives "No such file or directory (os error 2)"; a custom error gives its
// message alone.
std::string IoError::display() const {
  if (!code_) return message_;
  return message_ + " (os error " + std::to_string(*code_) + ")";
}

// The same ENOENT gives Os { code: 2, kind: NotFound, message: "No such file or directory" }. The
// kind is printed bare, while the message is quoted and escaped.
std::string IoError::debug() const {
  if (!code_) return "Custom { kind: " + kind_ + ", error: " + debug_quote(message_) + " }";
  return "Os { code: " + std::to_string(*code_) + ", kind: " + kind_ +
         ", message: " + debug_quote(message_) + " }";
}

}  // namespace scrivly
