/*
 * Turns SIGWINCH into a flag and a wake-up byte that ordinary code can pick up. The constructor
 * publishes the descriptor and saves the old action before installing the handler. The handler
 * sets the flag, writes the byte and then calls the saved handler, and take_resize collects the
 * flag later.
 */
#include "platform/term/resize_signal.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace scrivly::term {
namespace {

// A signal handler can reach only process-wide state.
std::atomic<int> g_wake_fd{-1};
std::atomic<bool> g_resized{false};
struct sigaction g_previous {};

void on_sigwinch(int signal, siginfo_t* info, void* context) {
  // write() may change errno, which the interrupted code could be about to read.
  const int saved_errno = errno;
  // Set before the byte is written, so a thread woken by the byte finds the flag already up.
  g_resized.store(true);
  const int fd = g_wake_fd.load();
  if (fd >= 0) {
    const char byte = 'w';
    [[maybe_unused]] const ssize_t ignored = ::write(fd, &byte, 1);
  }
  errno = saved_errno;
  // SA_SIGINFO tells which of the two handler forms the saved action holds.
  if (g_previous.sa_flags & SA_SIGINFO) {
    if (g_previous.sa_sigaction) g_previous.sa_sigaction(signal, info, context);
  } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN && g_previous.sa_handler) {
    g_previous.sa_handler(signal);
  }
}

}  // namespace

ResizeWatch::ResizeWatch(int wake_fd) {
  g_wake_fd.store(wake_fd);
  struct sigaction action {};
  action.sa_sigaction = on_sigwinch;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGWINCH, nullptr, &g_previous);  // saved before ours can run
  ::sigaction(SIGWINCH, &action, nullptr);
}

ResizeWatch::~ResizeWatch() {
  struct sigaction current {};
  ::sigaction(SIGWINCH, nullptr, &current);
  if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == on_sigwinch) ::sigaction(SIGWINCH, &g_previous, nullptr);
  g_wake_fd.store(-1);
}

// Reading and clearing are one atomic step, so a signal landing around the call is not lost.
bool ResizeWatch::take_resize() { return g_resized.exchange(false); }

}  // namespace scrivly::term
