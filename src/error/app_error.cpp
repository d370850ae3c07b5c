/*
 * Turns an AppError into text by visiting its payload, once as a line for people and once in
 * structural form wrapped in the kind's name. A new payload type needs a case in both visits as
 * well as an enumerator and a name.
 */
#include "error/app_error.h"

#include "platform/base/overloaded.h"

namespace scrivly {

// The names, the enumerators and the payload alternatives must share one order, because kind() is
// the variant's index cast to the enum: LockError has index 3, which is Kind::Lock and the fourth
// name.
const char* app_error_kind_name(AppError::Kind kind) {
  static constexpr const char* kNames[] = {"General", "Warning", "Io", "Lock", "Json", "Ruvesta", "Task"};
  return kNames[static_cast<size_t>(kind)];
}

std::string AppError::display() const {
  // The cases must all return the same type, so the fixed text is made a std::string too.
  return std::visit(Overloaded{
                        [](const GeneralError& e) { return e.display(); },
                        [](const WarningText& e) { return e.message; },
                        [](const IoError& e) { return e.display(); },
                        [](const LockError&) { return std::string("operation would block"); },
                        [](const json::Error& e) { return e.display(); },
                        [](const ruvesta::BookSourceError& e) { return e.display(); },
                        [](const rt::TaskError& e) { return e.display(); },
                    },
                    payload_);
}

std::string AppError::debug() const {
  std::string payload = std::visit(Overloaded{
                                       [](const GeneralError& e) { return e.debug(); },
                                       [](const WarningText& e) { return debug_quote(e.message); },
                                       [](const IoError& e) { return e.debug(); },
                                       [](const LockError&) { return std::string("WouldBlock"); },
                                       [](const json::Error& e) { return e.debug(); },
                                       [](const ruvesta::BookSourceError& e) { return e.debug(); },
                                       [](const rt::TaskError& e) { return e.debug(); },
                                   },
                                   payload_);
  return debug_variant(app_error_kind_name(kind()), payload);
}

// The wrappers nest: a stored lock error reads Some(Lock(WouldBlock)).
std::string debug_optional_error(const std::optional<AppError>& error) {
  return error ? debug_variant("Some", error->debug()) : std::string("None");
}

}  // namespace scrivly
