#include "platform/fullscreen/terminal_restore.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <exception>
#include <mutex>
#include <string>

#include "platform/fullscreen/fatal_hook.h"
#include "platform/term/escape.h"
#include "platform/term/output.h"
#include "platform/term/stderr_lines.h"
#include "platform/term/tty.h"

namespace scrivly::fullscreen {

Status<IoError> restore_terminal() {
  SCRIVLY_TRY(term::disable_raw_mode());
  return term::write_stdout(term::escape::kLeaveAlternateScreen);
}

void restore_terminal_or_report() {
  auto status = restore_terminal();
  if (status.ok()) return;
  const std::string message = "Failed to restore terminal: " + status.error().display() + "\n";
  [[maybe_unused]] auto ignored = term::write_all(STDERR_FILENO, message);
}

namespace {

// SIGQUIT is no fault, but it ends the process at once (with a core dump) all the same.
constexpr std::array kFatalSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};

// What was installed before ours; signal handlers can only reach process-wide state.
struct PreviousHandlers {
  std::terminate_handler terminate = nullptr;
  std::array<struct sigaction, kFatalSignals.size()> signals{};
};

PreviousHandlers& previous() {
  static PreviousHandlers* handlers = new PreviousHandlers;  // never destroyed
  return *handlers;
}

// Only async-signal-safe calls: no lock, no allocation, no message.
// The cursor comes back too: the screen that hid it is not destroyed on this path.
void restore_terminal_in_signal_handler() {
  if (term::disable_raw_mode().ok()) {
    const auto leave = term::escape::kLeaveAlternateScreen;
    [[maybe_unused]] const ssize_t left = ::write(STDOUT_FILENO, leave.data(), leave.size());
    const auto show = term::escape::kShowCursor;
    [[maybe_unused]] const ssize_t shown = ::write(STDOUT_FILENO, show.data(), show.size());
  }
}

void on_fatal_signal(int signal, siginfo_t* info, void* context) {
  restore_terminal_in_signal_handler();
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (kFatalSignals[i] != signal) continue;
    struct sigaction& before = previous().signals[i];
    if ((before.sa_flags & SA_SIGINFO) && before.sa_sigaction) {
      before.sa_sigaction(signal, info, context);
      return;
    }
    if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN && before.sa_handler) {
      before.sa_handler(signal);
      return;
    }
    // The default action: put it back and let the signal strike again (a fault re-faults on
    // return; a raised signal is delivered once this handler returns).
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
    return;
  }
}

void on_terminate() {
  restore_terminal_or_report();
  term::release_stderr_lines();
  if (previous().terminate) previous().terminate();
  std::abort();
}

void install_once() {
  wrap_fatal_hook([](std::string_view report, const FatalHook& replaced) {
    restore_terminal_or_report();
    term::release_stderr_lines();
    if (replaced) replaced(report);
  });

  previous().terminate = std::set_terminate(on_terminate);

  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_sigaction = on_fatal_signal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(kFatalSignals[i], nullptr, &previous().signals[i]);  // saved before ours can run
    ::sigaction(kFatalSignals[i], &action, nullptr);
  }
}

}  // namespace

void install_terminal_restoring_hooks() {
  static std::once_flag installed;
  std::call_once(installed, install_once);
}

}  // namespace scrivly::fullscreen
