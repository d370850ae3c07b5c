/*
 * Sends whole lines to standard error, or collects them in memory while holding is on. One lock
 * guards both the switch and the text, and it stays held during the writes, so lines from
 * different threads keep their order.
 */
#include "platform/term/stderr_lines.h"

#include <unistd.h>

#include <mutex>
#include <string>

#include "platform/term/output.h"

namespace scrivly::term {
namespace {

struct HeldLines {
  std::mutex lock;
  bool holding = false;
  std::string text;  // the held lines, each with its line feed
};

HeldLines& held_lines() {
  static HeldLines* lines = new HeldLines;  // never destroyed: a line may come at exit
  return *lines;
}

}  // namespace

void write_stderr_line(std::string_view line) {
  std::string out(line);
  out += '\n';
  HeldLines& held = held_lines();
  std::lock_guard guard(held.lock);
  if (held.holding) {
    held.text += out;
    return;
  }
  [[maybe_unused]] auto ignored = write_all(STDERR_FILENO, out);
}

void hold_stderr_lines() {
  HeldLines& held = held_lines();
  std::lock_guard guard(held.lock);
  held.holding = true;
}

void release_stderr_lines() {
  HeldLines& held = held_lines();
  std::lock_guard guard(held.lock);
  // A thread waiting on the lock will write directly, but only after the held text has gone out.
  held.holding = false;
  if (held.text.empty()) return;
  [[maybe_unused]] auto ignored = write_all(STDERR_FILENO, held.text);
  held.text.clear();
  // clear() alone may keep the memory that a long hold built up.
  held.text.shrink_to_fit();
}

}  // namespace scrivly::term
