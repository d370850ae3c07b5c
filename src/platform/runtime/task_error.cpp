/*
 * Turns an exception that escaped a task into a TaskError and renders that error as text. An
 * exception_ptr cannot be inspected directly, so both helpers rethrow it and let the catch clauses
 * sort it by type.
 */
#include "platform/runtime/task_error.h"

#include "platform/base/debug_text.h"

#include <asio/error.hpp>
#include <asio/system_error.hpp>

namespace scrivly::rt {

std::optional<std::string> exception_text(const std::exception_ptr& exception) {
  if (!exception) return std::nullopt;
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    return std::string(e.what());
  } catch (const std::string& text) {
    return text;
  } catch (const char* text) {
    // A null C string falls through to nullopt, as does a thrown type with no clause of its own,
    // such as an int.
    if (text) return std::string(text);
  } catch (...) {
  }
  return std::nullopt;
}

bool is_cancellation(const std::exception_ptr& exception) {
  if (!exception) return false;
  try {
    std::rethrow_exception(exception);
  } catch (const asio::system_error& e) {
    return e.code() == asio::error::operation_aborted;
  } catch (...) {
  }
  return false;
}

// Yields a panic even for an aborted wait, so task_failure checks the abort request and
// is_cancellation first.
TaskError TaskError::from_exception(std::uint64_t task_id, const std::exception_ptr& exception) {
  return panicked(task_id, exception_text(exception));
}

std::string TaskError::display() const {
  std::string text = "task " + std::to_string(task_id_);
  if (cancelled_) return text + " was cancelled";
  if (panic_message_) return text + " panicked with message " + debug_quote(*panic_message_);
  return text + " panicked";
}

std::string TaskError::debug() const {
  const std::string id = "Id(" + std::to_string(task_id_) + ")";
  if (cancelled_) return debug_variant("Cancelled", id);
  return debug_variant("Panic", id + ", " + (panic_message_ ? debug_quote(*panic_message_) : std::string("..")));
}

}  // namespace scrivly::rt
