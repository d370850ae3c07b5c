#pragma once
// Lines for standard error that must not be drawn over the full-screen interface (a read-aloud
// segment that failed): while the terminal is taken over they are held, and written, in order,
// once it has been given back. Standard error and the terminal are one per process, so the hold
// is process-wide.
//
//   term::hold_stderr_lines();          // taking over the terminal
//   term::write_stderr_line("...");     // any thread
//   term::release_stderr_lines();       // after the restore: the held lines go out now

#include <string_view>

namespace scrivly::term {

// Writes `line` and a line feed to standard error, or keeps it while lines are held.
void write_stderr_line(std::string_view line);

// From now on lines are held.
void hold_stderr_lines();

// Writes the held lines and stops holding. Does nothing when nothing is held.
void release_stderr_lines();

}  // namespace scrivly::term
