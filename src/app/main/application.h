#pragma once
// The application task: parses the command line, then clears the data directory or runs the
// reader full-screen. Its outcome is handed to a callback on a runtime worker thread.

#include <functional>
#include <string>
#include <vector>

namespace scrivly {

struct ApplicationOutcome {
  bool ok = true;
  std::string message;  // the failure text when !ok
};

using OutcomeCallback = std::function<void(ApplicationOutcome)>;

// Starts the application task on the shared runtime; `done` is called exactly once with its
// result, or with "Panic in async function" when the task ended abnormally.
void start_application(std::vector<std::string> args, OutcomeCallback done);
inline constexpr const char* kPanicMessage = "Panic in async function";

}  // namespace scrivly
