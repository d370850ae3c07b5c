#pragma once
// A general error: a message with an optional chain of causes.
// Display: the message only. Debug: the message, then a "Caused by:" block listing the causes.

#include <string>
#include <vector>

namespace scrivly {

struct GeneralError {
  std::string message;
  std::vector<std::string> causes;  // outermost first

  GeneralError() = default;
  explicit GeneralError(std::string text, std::vector<std::string> cause_chain = {})
      : message(std::move(text)), causes(std::move(cause_chain)) {}

  // Wraps this error under a new message, which becomes the display text.
  GeneralError context(std::string outer) const;

  const std::string& display() const { return message; }
  std::string debug() const;
  // The message and its causes on one line: "message: cause: cause".
  std::string joined() const;

  friend bool operator==(const GeneralError&, const GeneralError&) = default;
};

}  // namespace scrivly
