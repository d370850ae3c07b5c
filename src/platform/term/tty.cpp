#include "platform/term/tty.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace scrivly::term {
namespace {

// The process's terminal input and the mode saved when raw mode went on.
struct TtyState {
  std::mutex open_lock;
  int fd = -1;  // opened once, kept for the life of the process
  int raw_fd = -1;  // the terminal raw mode was switched on for
  termios saved{};
  std::atomic<bool> raw{false};
};

// Constant-initialised: it exists before any code runs, so a fatal-signal handler reaches it
// without allocating or taking a guard lock, whenever the signal comes. Restoring the mode reads
// only its plain fields, which stay valid in static storage even during exit.
constinit TtyState g_tty_state;

TtyState& tty_state() { return g_tty_state; }

}  // namespace

Result<int, IoError> input_fd() {
  TtyState& state = tty_state();
  std::lock_guard lock(state.open_lock);
  if (state.fd >= 0) return state.fd;
  if (::isatty(STDIN_FILENO)) {
    state.fd = STDIN_FILENO;
    return state.fd;
  }
  const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return err(IoError::last_os_error());
  state.fd = fd;
  return fd;
}

Status<IoError> enable_raw_mode() {
  SCRIVLY_TRY_ASSIGN(const int fd, input_fd());
  return enable_raw_mode(fd);
}

Status<IoError> enable_raw_mode(int fd) {
  TtyState& state = tty_state();
  if (state.raw.load()) return Unit{};
  termios mode{};
  if (::tcgetattr(fd, &mode) != 0) return err(IoError::last_os_error());
  state.saved = mode;
  state.raw_fd = fd;
  ::cfmakeraw(&mode);
  if (::tcsetattr(fd, TCSANOW, &mode) != 0) return err(IoError::last_os_error());
  state.raw.store(true);
  return Unit{};
}

Status<IoError> disable_raw_mode() {
  TtyState& state = tty_state();
  if (!state.raw.exchange(false)) return Unit{};
  if (::tcsetattr(state.raw_fd, TCSANOW, &state.saved) != 0) {
    const int code = errno;
    state.raw.store(true);
    return err(IoError::from_errno(code));
  }
  return Unit{};
}

bool is_raw_mode_enabled() { return tty_state().raw.load(); }

Result<TerminalSize, IoError> terminal_size(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0) return err(IoError::last_os_error());
  return TerminalSize{size.ws_col, size.ws_row};
}

Result<TerminalSize, IoError> terminal_size() {
  auto size = terminal_size(STDOUT_FILENO);
  if (size) return size;
  if (auto fd = input_fd()) {
    if (auto input_size = terminal_size(*fd)) return input_size;
  }
  return size;
}

}  // namespace scrivly::term
