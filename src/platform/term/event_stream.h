#pragma once
// The stream of terminal events.
//
// One detached thread does nothing but wait: when the stream asks for input it blocks in poll()
// on the terminal and a wake-up pipe, then wakes the stream. The stream itself reads the bytes
// and decodes them, on the task that awaits next(). A resize (SIGWINCH) writes to the wake-up
// pipe and comes out as a Resize event with the new size.

#include <asio/awaitable.hpp>

#include <memory>
#include <optional>

#include "platform/base/io_error.h"
#include "platform/base/result.h"
#include "platform/term/event.h"

namespace scrivly::term {

struct EventStreamError {
  enum class Step { WakePipe, Thread };
  Step step;
  IoError cause;
};

class EventStream {
 public:
  struct Options {
    bool watch_resize = true;  // install the SIGWINCH handler
  };

  // A stream over terminal input `fd`. Starts the input-wait thread.
  static Result<EventStream, EventStreamError> create(int fd, Options options);
  static Result<EventStream, EventStreamError> create(int fd) { return create(fd, Options{}); }

  EventStream(EventStream&&) noexcept;
  EventStream& operator=(EventStream&&) noexcept;
  // Tells the thread to end; it is not joined and ends on its own.
  ~EventStream();

  // The next event that is already there (read without blocking), or nothing. Fails when the
  // terminal cannot be read (it was closed or hung up).
  Result<std::optional<Event>, IoError> try_next();

  // Returns once input may be there for try_next() (now and then with nothing there after all).
  // It consumes nothing, so it can be abandoned (the losing side of `||`) without losing input.
  asio::awaitable<void> wait_ready();

  // The next event, waiting as long as it takes. Do not abandon this one half-way: an event
  // it has taken would be lost; race wait_ready() against other waits instead.
  asio::awaitable<Result<Event, IoError>> next();

 private:
  class State;
  explicit EventStream(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace scrivly::term
