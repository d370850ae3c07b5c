/*
 * Turns termination signals into something a coroutine can await. The handler records the signal
 * in a process-wide atomic and writes a byte to a pipe, whose read end wait() watches through
 * asio. The record outlives the watch until the next start(), so a caller can destroy the watch,
 * which brings the previous handlers back, and then raise the signal again.
 */
#include "platform/fullscreen/termination_signal.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

#include <asio/use_awaitable.hpp>

#include "platform/base/pipe.h"

namespace scrivly::fullscreen {
namespace {

constexpr std::array kWatchedSignals = {SIGHUP, SIGTERM, SIGINT};

// A signal handler can reach only process-wide state.
std::atomic<int> g_wake_fd{-1};
std::atomic<int> g_received{0};
std::array<struct sigaction, kWatchedSignals.size()> g_previous{};
std::array<bool, kWatchedSignals.size()> g_installed{};

void on_termination_signal(int signal) {
  // The write may change errno, which the interrupted code may be about to read.
  const int saved_errno = errno;
  int none = 0;
  // Keeps the first signal: after SIGTERM, a later SIGHUP finds a non-zero value and changes
  // nothing.
  g_received.compare_exchange_strong(none, signal);
  const int fd = g_wake_fd.load();
  if (fd >= 0) {
    const char byte = 't';
    [[maybe_unused]] const ssize_t ignored = ::write(fd, &byte, 1);
  }
  errno = saved_errno;
}

bool was_ignored(const struct sigaction& action) {
  // With SA_SIGINFO the handler is in sa_sigaction, which may share storage with sa_handler, so
  // the flag is tested first.
  return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN;
}

void install_handlers() {
  struct sigaction ours {};
  ours.sa_handler = on_termination_signal;
  ours.sa_flags = SA_RESTART;
  sigemptyset(&ours.sa_mask);
  for (int signal : kWatchedSignals) sigaddset(&ours.sa_mask, signal);
  for (std::size_t i = 0; i < kWatchedSignals.size(); ++i) {
    ::sigaction(kWatchedSignals[i], nullptr, &g_previous[i]);  // saved before ours can run
    g_installed[i] = !was_ignored(g_previous[i]);
    if (g_installed[i]) ::sigaction(kWatchedSignals[i], &ours, nullptr);
  }
}

void restore_handlers() {
  for (std::size_t i = 0; i < kWatchedSignals.size(); ++i) {
    if (!g_installed[i]) continue;
    struct sigaction current {};
    ::sigaction(kWatchedSignals[i], nullptr, &current);
    const bool still_ours = !(current.sa_flags & SA_SIGINFO) && current.sa_handler == on_termination_signal;
    if (still_ours) ::sigaction(kWatchedSignals[i], &g_previous[i], nullptr);
    g_installed[i] = false;
  }
}

}  // namespace

Result<std::unique_ptr<TerminationWatch>, IoError> TerminationWatch::start(asio::any_io_executor executor) {
  auto pipe = make_nonblocking_pipe();
  if (!pipe) return err(std::move(pipe).error());
  UniqueFd wake_write = std::move(pipe->write_end);
  asio::posix::stream_descriptor wake_read(executor, pipe->read_end.release());
  // Both are set before the handlers go in: a signal may arrive at once, and a later reset would
  // erase it.
  g_received.store(0);
  g_wake_fd.store(wake_write.get());
  install_handlers();
  return std::unique_ptr<TerminationWatch>(new TerminationWatch(std::move(wake_read), std::move(wake_write)));
}

TerminationWatch::TerminationWatch(asio::posix::stream_descriptor wake_read, UniqueFd wake_write)
    : wake_read_(std::move(wake_read)), wake_write_(std::move(wake_write)) {}

TerminationWatch::~TerminationWatch() {
  restore_handlers();
  g_wake_fd.store(-1);
}

asio::awaitable<void> TerminationWatch::wait() {
  if (received() != 0) co_return;
  // The byte is not read here, so the pipe stays readable: a signal landing between the check
  // above and this wait still ends it.
  co_await wake_read_.async_wait(asio::posix::descriptor_base::wait_read, asio::use_awaitable);
}

int TerminationWatch::received() { return g_received.load(); }

bool passed_on(int signal) { return signal != 0 && signal != SIGINT; }

void pass_on_signal(int signal) {
  // If blocked, the raised signal would only stay pending and the process would carry on.
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
}

}  // namespace scrivly::fullscreen
