#pragma once
// The process-wide hook for unrecoverable errors, and the error that carries such a report out
// of a task.
//
// fail() hands a report to the installed hook and then throws FatalError, so the task ends
// abnormally. The default hook writes the report and a line break to standard error; a
// replacement usually does its own work first and then calls the hook it replaced.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace scrivly::fullscreen {

using FatalHook = std::function<void(std::string_view report)>;

// Installs `hook` and returns the one it replaced (the default hook when none was set).
FatalHook replace_fatal_hook(FatalHook hook);

// Installs a hook that receives each report together with the hook it replaced, which it
// usually calls after doing its own work. The swap happens under one lock, so no report
// arriving meanwhile is lost.
void wrap_fatal_hook(std::function<void(std::string_view report, const FatalHook& replaced)> hook);

// Runs the installed hook with `report`.
void report_fatal(std::string_view report);

// The exception that ends a task after a fatal report; what() is the report.
class FatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reports `report` through the hook, then throws FatalError(report).
[[noreturn]] void fail(std::string report);

}  // namespace scrivly::fullscreen
