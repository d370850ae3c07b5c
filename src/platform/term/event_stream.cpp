/*
 * Delivers terminal input as queued events. try_next() empties the queue first, then has State
 * read bytes, run them through KeyDecoder and queue the results; next() asks the thread for
 * another poll only when that gives nothing. State and the thread share one Shared, whose lock
 * guards the two flags, while the wake pipe breaks the thread out of poll(). The descriptors are
 * read without the lock, so create() must fill them in before it starts the thread.
 */
#include "platform/term/event_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/base/pipe.h"
#include "platform/base/unique_fd.h"
#include "platform/runtime/waker.h"
#include "platform/term/key_decoder.h"
#include "platform/term/poll_ready.h"
#include "platform/term/resize_signal.h"
#include "platform/term/tty.h"

namespace scrivly::term {
namespace {

// How long the rest of a key split over two reads is waited for.
constexpr int kSplitKeyWaitMs = 30;

// The pipe has to be non-blocking: drain_wake_pipe() reads until nothing is left and would
// otherwise hang there.
Result<std::pair<UniqueFd, UniqueFd>, IoError> make_wake_pipe() {
  auto pipe = make_nonblocking_pipe();
  if (!pipe) return err(std::move(pipe).error());
  return std::pair{std::move(pipe->read_end), std::move(pipe->write_end)};
}

// A timeout and a failed poll both give false. With a timeout of 0 this only looks and does not
// wait.
bool readable_within(int fd, int timeout_ms) {
  pollfd ready{fd, POLLIN, 0};
  return poll_ready(&ready, 1, timeout_ms) > 0;
}

// What the stream and its input-wait thread share; the thread may outlive the stream.
struct Shared {
  std::mutex lock;
  std::condition_variable requested;
  // Set by wait_ready() and cleared by the thread before it wakes the stream, so one request gives
  // one report and the thread does not spin while input lies unread.
  bool wait_requested = false;
  bool closed = false;
  rt::Waker input_ready;  // woken by the thread
  int input_fd = -1;
  UniqueFd wake_read;
  UniqueFd wake_write;
};

// Holding the pointer by value keeps the lock, flags and pipe alive until this function returns.
void wait_for_input(std::shared_ptr<Shared> shared) {
  std::unique_lock lock(shared->lock);
  for (;;) {
    shared->requested.wait(lock, [&] { return shared->wait_requested || shared->closed; });
    if (shared->closed) return;
    // The poll has no time limit; holding the lock through it would block wait_ready() and
    // ~State().
    lock.unlock();
    pollfd fds[2] = {{shared->input_fd, POLLIN, 0}, {shared->wake_read.get(), POLLIN, 0}};
    const int ready = poll_ready(fds, 2, -1);
    // errno is looked at before lock() gets a chance to change it.
    const bool interrupted = ready < 0 && errno == EINTR;
    lock.lock();
    if (shared->closed) return;
    // The request still stands, so the wait above passes at once and the poll is repeated.
    if (interrupted) continue;
    // Input, a hang-up or a poll failure: the stream finds out which when it reads.
    shared->wait_requested = false;
    shared->input_ready.wake();
  }
}

}  // namespace

class EventStream::State {
 public:
  explicit State(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

  ~State() {
    // The watch holds the raw write descriptor, so it goes first, while the pipe is still open.
    resize_watch_.reset();
    std::lock_guard lock(shared_->lock);
    shared_->closed = true;
    // The thread may be in either of two waits: the notification ends the one on the condition,
    // the byte ends poll(). If the pipe is too full for the byte, what it already holds ends the
    // poll.
    shared_->requested.notify_all();
    const char byte = 'q';
    [[maybe_unused]] const ssize_t ignored = ::write(shared_->wake_write.get(), &byte, 1);
  }

  void watch_resize() { resize_watch_.emplace(shared_->wake_write.get()); }

  std::optional<Event> pop() {
    if (ready_.empty()) return std::nullopt;
    Event e = std::move(ready_.front());
    ready_.pop_front();
    return e;
  }

  // Takes in whatever is there without blocking: a resize, and the bytes the terminal has.
  Status<IoError> take_available() {
    // Drained before the resize check: a resize that comes in between leaves its byte behind and
    // at worst causes one extra wake-up. The other way round, its byte could be swallowed with the
    // resize unnoticed.
    drain_wake_pipe();
    if (resize_watch_ && ResizeWatch::take_resize()) {
      if (auto size = terminal_size(shared_->input_fd)) ready_.emplace_back(std::in_place_type<Resize>, size->cols, size->rows);
    }
    // read() may block on this descriptor, so it is called only after poll has reported something.
    if (!readable_within(shared_->input_fd, 0)) return Unit{};
    for (;;) {
      char bytes[4096];
      const ssize_t count = ::read(shared_->input_fd, bytes, sizeof bytes);
      if (count == 0) return err(IoError::custom("UnexpectedEof", "the terminal input was closed"));
      if (count < 0) {
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return Unit{};
        return err(IoError::last_os_error());
      }
      decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(count)));
      decode_ready();
      // Pending bytes mean a key cut off by the end of the read, or a lone ESC. If nothing follows
      // within the wait, flush() makes the decoder settle it; otherwise a press of Esc would stay
      // hidden until the next key.
      if (!decoder_.has_pending()) return Unit{};
      if (!readable_within(shared_->input_fd, kSplitKeyWaitMs)) {
        decoder_.flush();
        decode_ready();
        return Unit{};
      }
    }
  }

  // Suspends until the input-wait thread reports input (or a wake-up through the pipe).
  // A cancelled wait leaves the request standing; the thread's next report then only makes
  // the following wait return early, and nothing is lost.
  asio::awaitable<void> wait_ready() {
    {
      std::lock_guard lock(shared_->lock);
      shared_->wait_requested = true;
      // The flag changes under the lock, so the thread cannot miss it between testing the
      // condition and going to sleep.
      shared_->requested.notify_one();
    }
    // The lock is released before suspending, because the thread needs it to report.
    co_await shared_->input_ready.wait();
  }

 private:
  void decode_ready() {
    while (auto e = decoder_.next()) ready_.push_back(std::move(*e));
  }

  void drain_wake_pipe() {
    char bytes[64];
    while (::read(shared_->wake_read.get(), bytes, sizeof bytes) > 0) {
    }
  }

  std::shared_ptr<Shared> shared_;
  KeyDecoder decoder_;
  std::deque<Event> ready_;
  std::optional<ResizeWatch> resize_watch_;
};

Result<EventStream, EventStreamError> EventStream::create(int fd, Options options) {
  auto pipe = make_wake_pipe();
  if (!pipe) return err(EventStreamError{EventStreamError::Step::WakePipe, std::move(pipe).error()});
  auto shared = std::make_shared<Shared>();
  shared->input_fd = fd;
  shared->wake_read = std::move(pipe->first);
  shared->wake_write = std::move(pipe->second);
  try {
    // std::thread throws when no thread can be started; that becomes an error value here. The
    // pointer is copied, since State takes the original below.
    std::thread(wait_for_input, shared).detach();
  } catch (const std::system_error& e) {
    return err(EventStreamError{EventStreamError::Step::Thread, IoError::from_errno(e.code().value())});
  }
  auto state = std::make_unique<State>(std::move(shared));
  if (options.watch_resize) state->watch_resize();
  return EventStream(std::move(state));
}

EventStream::EventStream(std::unique_ptr<State> state) : state_(std::move(state)) {}
EventStream::EventStream(EventStream&&) noexcept = default;
EventStream& EventStream::operator=(EventStream&&) noexcept = default;
EventStream::~EventStream() = default;

Result<std::optional<Event>, IoError> EventStream::try_next() {
  // One read can decode into many events, so the queue is emptied before the terminal is read
  // again.
  if (auto e = state_->pop()) return e;
  SCRIVLY_TRY(state_->take_available());
  return state_->pop();
}

asio::awaitable<void> EventStream::wait_ready() { return state_->wait_ready(); }

asio::awaitable<Result<Event, IoError>> EventStream::next() {
  for (;;) {
    auto taken = try_next();
    if (!taken) co_return err(std::move(taken).error());
    if (*taken) co_return std::move(**taken);
    // A wake-up does not promise an event, hence the loop.
    co_await state_->wait_ready();
  }
}

}  // namespace scrivly::term
