#pragma once
// The failure to take an asynchronous lock without waiting.
// Display: "operation would block". Debug: TryLockError(())

#include <string>

namespace scrivly::rt {

struct TryLockError {
  std::string display() const { return "operation would block"; }
  std::string debug() const { return "TryLockError(())"; }
  friend bool operator==(TryLockError, TryLockError) = default;
};

}  // namespace scrivly::rt
