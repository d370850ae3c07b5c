#pragma once
// The command line: optional subcommand quick | clear | network | local [PATH] | history,
// each also given by its one-letter flag (-q, -c, -n, -l, -H), plus help and version output.

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/result.h"

namespace scrivly {

namespace commands {
struct Quick { friend bool operator==(const Quick&, const Quick&) = default; };
struct Clear { friend bool operator==(const Clear&, const Clear&) = default; };
struct Network { friend bool operator==(const Network&, const Network&) = default; };
struct Local {
  std::optional<std::string> path;
  friend bool operator==(const Local&, const Local&) = default;
};
struct History { friend bool operator==(const History&, const History&) = default; };
}  // namespace commands

using Commands = std::variant<commands::Quick, commands::Clear, commands::Network, commands::Local,
                              commands::History>;

size_t hash_commands(const Commands& command);

struct Cli {
  std::optional<Commands> command;
  friend bool operator==(const Cli&, const Cli&) = default;
};

// What the parser prints when it ends the process instead of returning a Cli.
struct CliExit {
  int status = 0;          // 0 for help and version, 2 for usage errors
  std::string text;        // the complete output, line break included
  bool to_stderr = false;  // usage errors go to standard error

  friend bool operator==(const CliExit&, const CliExit&) = default;
};

inline constexpr const char* kProgramName = "scrivly";
inline constexpr const char* kProgramVersion = "0.8.0";

// Parses the argument list (element 0 names the program).
Result<Cli, CliExit> parse_cli(const std::vector<std::string>& args);

// Writes the exit's text to its stream, flushes the standard streams and ends the process
// without running static destructors.
[[noreturn]] void finish_with(const CliExit& exit);

}  // namespace scrivly
