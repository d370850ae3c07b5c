/*
 * Keeps an error as a message plus a flat list of causes, and renders that list on one line or as
 * an indented block.
 */
#include "platform/base/general_error.h"

#include <cstdio>

namespace scrivly {

namespace {

// Continuation lines of a message are indented to the column where its first line starts.
std::string indent_continuations(const std::string& text, size_t indent) {
  std::string out;
  for (char c : text) {
    out.push_back(c);
    if (c == '\n') out.append(indent, ' ');
  }
  return out;
}

}  // namespace

// Error "b" with cause "c", wrapped as "a", becomes message "a" with causes "b", "c". This error
// stays unchanged.
GeneralError GeneralError::context(std::string outer) const {
  std::vector<std::string> chain;
  chain.reserve(causes.size() + 1);
  chain.push_back(message);
  chain.insert(chain.end(), causes.begin(), causes.end());
  return GeneralError(std::move(outer), std::move(chain));
}

std::string GeneralError::joined() const {
  std::string out = message;
  for (const std::string& cause : causes) out.append(": ").append(cause);
  return out;
}

std::string GeneralError::debug() const {
  std::string out = message;
  if (causes.empty()) return out;
  out.append("\n\nCaused by:");
  if (causes.size() == 1) {
    // A single cause gets no number, only four spaces.
    out.append("\n    ").append(indent_continuations(causes.front(), 4));
    return out;
  }
  for (size_t i = 0; i < causes.size(); ++i) {
    char index[32];
    // Five columns for the number plus ": " make seven, which is the indent given to continuation
    // lines.
    std::snprintf(index, sizeof index, "\n%5zu: ", i);
    out.append(index).append(indent_continuations(causes[i], 7));
  }
  return out;
}

}  // namespace scrivly
