#pragma once
// The failure of an asynchronous task: it was cancelled, or an exception escaped it ("panicked").
// Display: "task 3 was cancelled", "task 3 panicked with message \"boom\"", "task 3 panicked".
// Debug:   Cancelled(Id(3)), Panic(Id(3), "boom"), Panic(Id(3), ..)

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace scrivly::rt {

class TaskError {
 public:
  static TaskError cancelled(std::uint64_t task_id) { return TaskError(task_id, true, std::nullopt); }
  static TaskError panicked(std::uint64_t task_id, std::optional<std::string> message) {
    return TaskError(task_id, false, std::move(message));
  }
  // A panic carrying the text of the escaped exception, when it has one (a std::exception,
  // a std::string or a C string).
  static TaskError from_exception(std::uint64_t task_id, const std::exception_ptr& exception);

  std::uint64_t task_id() const { return task_id_; }
  bool is_cancelled() const { return cancelled_; }
  bool is_panic() const { return !cancelled_; }
  const std::optional<std::string>& panic_message() const { return panic_message_; }

  std::string display() const;
  std::string debug() const;

  friend bool operator==(const TaskError&, const TaskError&) = default;

 private:
  TaskError(std::uint64_t task_id, bool cancelled, std::optional<std::string> message)
      : task_id_(task_id), cancelled_(cancelled), panic_message_(std::move(message)) {}

  std::uint64_t task_id_;
  bool cancelled_;
  std::optional<std::string> panic_message_;
};

// The text an escaped exception carries, if any.
std::optional<std::string> exception_text(const std::exception_ptr& exception);

// True when the exception is Asio's "operation aborted", the error a cancelled wait throws.
bool is_cancellation(const std::exception_ptr& exception);

}  // namespace scrivly::rt
