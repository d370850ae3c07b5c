#include "platform/fullscreen/fatal_hook.h"

#include <unistd.h>

#include <mutex>
#include <utility>

#include "platform/term/output.h"

namespace scrivly::fullscreen {
namespace {

void write_to_stderr(std::string_view report) {
  std::string line(report);
  line += '\n';
  [[maybe_unused]] auto status = term::write_all(STDERR_FILENO, line);
}

// The hook is process-wide by nature: every unrecoverable error of the process goes through it.
struct HookSlot {
  std::mutex lock;
  FatalHook hook = write_to_stderr;
};

HookSlot& hook_slot() {
  static HookSlot* slot = new HookSlot;  // never destroyed: a fatal error may come at exit
  return *slot;
}

}  // namespace

FatalHook replace_fatal_hook(FatalHook hook) {
  HookSlot& slot = hook_slot();
  std::lock_guard guard(slot.lock);
  return std::exchange(slot.hook, std::move(hook));
}

void wrap_fatal_hook(std::function<void(std::string_view report, const FatalHook& replaced)> hook) {
  HookSlot& slot = hook_slot();
  std::lock_guard guard(slot.lock);
  slot.hook = [hook = std::move(hook), replaced = std::move(slot.hook)](std::string_view report) {
    hook(report, replaced);
  };
}

void report_fatal(std::string_view report) {
  FatalHook hook;
  {
    HookSlot& slot = hook_slot();
    std::lock_guard guard(slot.lock);
    hook = slot.hook;
  }
  if (hook) hook(report);
}

void fail(std::string report) {
  report_fatal(report);
  throw FatalError(report);
}

}  // namespace scrivly::fullscreen
