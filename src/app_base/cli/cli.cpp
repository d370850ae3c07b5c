/*
 * Turns the argument list into a Cli, or into a CliExit that already holds the finished output.
 * parse_cli decides by the first word after the program name and hands the remaining words to
 * parse_subcommand or parse_help_subcommand. The kSubcommands table drives both the recognition of
 * words and the help texts, and make_command then turns the matched entry into a variant
 * alternative. Parsing itself prints nothing; finish_with writes a CliExit and ends the process.
 */
#include "app_base/cli/cli.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string_view>

namespace scrivly {

namespace {

struct SubcommandSpec {
  std::string_view name;
  std::string_view flag;
  std::string_view about;
  bool takes_path;
};

// The order here is the order of the rows in the main help. A new entry also needs a branch in
// make_command, whose last return would otherwise turn it into History.
constexpr std::array<SubcommandSpec, 5> kSubcommands{{
    {"quick", "-q", "快速模式，接着上一次阅读的位置继续阅读", false},
    {"clear", "-c", "清空历史记录和小说缓存", false},
    {"network", "-n", "网络模式，使用网络小说源", false},
    {"local", "-l", "本地小说", true},
    {"history", "-H", "历史记录模式，查看阅读记录", false},
}};

constexpr std::string_view kPathValueName = "PATH";
constexpr std::string_view kPathHelp = "小说文件夹路径";

// The width counts bytes, which equals columns for the ASCII names and art lines passed in. Text
// that is already wide enough comes back uncut.
std::string pad_to(std::string_view text, size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string about_text() {
  static constexpr std::array<std::string_view, 6> kArt{{
      "   ____            _            _",
      "  / ___|  ___ _ __(_)_   __    | |_   _",
      "  \\___ \\ / __| '__| \\ \\ / /    | | | | |",
      "   ___) | (__| |  | |\\ V /     | | |_| |",
      "  |____/ \\___|_|  |_| \\_/      |_|\\__, |",
      "                                  |___/",
  }};
  std::string out = "\n";
  for (auto line : kArt) out += pad_to(line, 40) + "\n";
  out += std::string(44, ' ') + "\n";
  out += "  终端小说阅读器 (Terminal reader for novel)\n";
  out += "  " + std::string(42, '=') + "\n";
  out += "\n";
  out += "  Scrivly 是一个终端小说阅读器，支持以下功能。\n";
  out += "    - 本地小说\n";
  out += "    - 网络小说\n";
  out += "    - 历史记录\n";
  out += "    - 主题设置\n";
  out += "\n";
  out += "  源代码: 见项目仓库 (scrivly)\n";
  out += "  \n";
  out += "  如果您觉得还不错，请考虑给项目点个 star，谢谢！\n";
  return out;
}

// Rows of "  name  description", the names padded to one column.
std::string rows(const std::vector<std::pair<std::string, std::string>>& items) {
  size_t width = 0;
  // In the main help the longest name has 7 bytes ("network"), so "quick" gets two spaces of
  // padding and then the two that separate the columns.
  for (const auto& [name, _] : items) width = std::max(width, name.size());
  std::string out;
  for (const auto& [name, text] : items) out += "  " + pad_to(name, width) + "  " + text + "\n";
  return out;
}

// Keeps what follows the last slash: "/usr/bin/scrivly" gives "scrivly". A missing or empty
// element 0, or one that ends in a slash, gives kProgramName.
std::string program_name(const std::vector<std::string>& args) {
  if (args.empty() || args[0].empty()) return kProgramName;
  std::string_view name = args[0];
  auto slash = name.find_last_of('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  return name.empty() ? std::string(kProgramName) : std::string(name);
}

std::string main_usage(const std::string& program) { return "Usage: " + program + " [COMMAND]\n"; }

std::string sub_usage(const std::string& program, const SubcommandSpec& sub) {
  std::string usage = "Usage: " + program + " " + std::string(sub.name);
  if (sub.takes_path) usage += " [" + std::string(kPathValueName) + "]";
  return usage + "\n";
}

std::string main_help(const std::string& program) {
  std::vector<std::pair<std::string, std::string>> commands;
  for (const auto& sub : kSubcommands) {
    commands.emplace_back(std::string(sub.name),
                          std::string(sub.about) + " [aliases: " + std::string(sub.flag) + "]");
  }
  // "help" has no entry in kSubcommands because parse_cli handles it separately, so its row is
  // added by hand.
  commands.emplace_back("help", "Print this message or the help of the given subcommand(s)");
  return about_text() + "\n" + main_usage(program) + "\nCommands:\n" + rows(commands) +
         "\nOptions:\n" + rows({{"-h, --help", "Print help"}, {"-V, --version", "Print version"}});
}

std::string sub_help(const std::string& program, const SubcommandSpec& sub) {
  std::string out = std::string(sub.about) + "\n\n" + sub_usage(program, sub);
  if (sub.takes_path) {
    out += "\nArguments:\n" + rows({{"[" + std::string(kPathValueName) + "]", std::string(kPathHelp)}});
  }
  return out + "\nOptions:\n" + rows({{"-h, --help", "Print help"}});
}

// The caller passes the usage line of the level at which parsing failed. That line ends in a line
// break already, so the next one leaves a blank line before the hint.
CliExit usage_error(const std::string& message, const std::string& usage) {
  return CliExit{2, "error: " + message + "\n\n" + usage + "\nFor more information, try '--help'.\n", true};
}

// The match is exact and case-sensitive, which keeps "-H" (history) apart from "-h" (help). The
// pointer refers to the static table and stays valid; null means no match.
const SubcommandSpec* find_subcommand(std::string_view word) {
  for (const auto& sub : kSubcommands) {
    if (word == sub.name || word == sub.flag) return &sub;
  }
  return nullptr;
}

bool is_help_flag(std::string_view word) { return word == "-h" || word == "--help"; }

// The path matters only for "local"; parse_subcommand rejects one for the other entries.
Commands make_command(const SubcommandSpec& sub, std::optional<std::string> path) {
  if (sub.name == "quick") return commands::Quick{};
  if (sub.name == "clear") return commands::Clear{};
  if (sub.name == "network") return commands::Network{};
  if (sub.name == "local") return commands::Local{std::move(path)};
  return commands::History{};
}

// The words after a subcommand: its help flag, its optional PATH, "--" ending the options.
Result<Cli, CliExit> parse_subcommand(const std::string& program, const SubcommandSpec& sub,
                                      const std::vector<std::string>& args, size_t next) {
  std::optional<std::string> path;
  bool options_ended = false;
  for (size_t i = next; i < args.size(); ++i) {
    const std::string& word = args[i];
    // After the first "--" a word such as "-draft" is taken as the PATH, and so is a second "--".
    if (!options_ended && word == "--") {
      options_ended = true;
      continue;
    }
    // Words are judged from left to right: "local a -h" prints the help, but "local a b -h" stops
    // at 'b' with an error.
    if (!options_ended && is_help_flag(word)) return err(CliExit{0, sub_help(program, sub), false});
    // A lone "-" is too short to count as an option and goes on to the PATH check.
    if (!options_ended && word.size() > 1 && word[0] == '-') {
      return err(usage_error("unexpected argument '" + word + "' found", sub_usage(program, sub)));
    }
    // Catches the first plain word after a subcommand without a PATH, and the second one after
    // "local".
    if (!sub.takes_path || path) {
      return err(usage_error("unexpected argument '" + word + "' found", sub_usage(program, sub)));
    }
    path = word;
  }
  return Cli{make_command(sub, std::move(path))};
}

// Every outcome is a CliExit, help text or error; the result type is that of parse_cli so that it
// can return this directly.
Result<Cli, CliExit> parse_help_subcommand(const std::string& program, const std::vector<std::string>& args,
                                           size_t next) {
  if (next >= args.size()) return err(CliExit{0, main_help(program), false});
  const std::string& word = args[next];
  const SubcommandSpec* sub = nullptr;
  // Only full names are compared, so "help -q" is an unrecognized subcommand although "-q" by
  // itself selects quick.
  for (const auto& candidate : kSubcommands) {
    if (word == candidate.name) sub = &candidate;
  }
  // "help help" shows the main help. With a further word this test fails, and "help" is reported
  // as unrecognized because the table lacks it.
  if (word == "help" && next + 1 == args.size()) return err(CliExit{0, main_help(program), false});
  if (!sub) return err(usage_error("unrecognized subcommand '" + word + "'", main_usage(program)));
  if (next + 1 < args.size()) {
    return err(usage_error("unexpected argument '" + args[next + 1] + "' found", sub_usage(program, *sub)));
  }
  return err(CliExit{0, sub_help(program, *sub), false});
}

}  // namespace

// Equal commands give equal hashes: the seed comes from the variant's index, and only Local mixes
// in more, its path or a fixed value when it has none.
size_t hash_commands(const Commands& command) {
  size_t seed = std::hash<size_t>{}(command.index());
  if (const auto* local = std::get_if<commands::Local>(&command)) {
    size_t path_hash = local->path ? std::hash<std::string>{}(*local->path) : 0x9e3779b9u;
    seed ^= path_hash + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
  }
  return seed;
}

Result<Cli, CliExit> parse_cli(const std::vector<std::string>& args) {
  const std::string program = program_name(args);
  // Each branch of the body returns, so the loop never reaches a second word. Without any word it
  // is skipped and the result is a Cli with no command.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (is_help_flag(word)) return err(CliExit{0, main_help(program), false});
    if (word == "-V" || word == "--version") {
      return err(CliExit{0, std::string(kProgramName) + " " + kProgramVersion + "\n", false});
    }
    if (word == "help") return parse_help_subcommand(program, args, i + 1);
    if (const SubcommandSpec* sub = find_subcommand(word)) return parse_subcommand(program, *sub, args, i + 1);
    // An empty word or a lone "-" does not count as an option and is reported below as an
    // unrecognized subcommand.
    if (word.size() > 1 && word[0] == '-') {
      return err(usage_error("unexpected argument '" + word + "' found", main_usage(program)));
    }
    return err(usage_error("unrecognized subcommand '" + word + "'", main_usage(program)));
  }
  return Cli{};
}

void finish_with(const CliExit& exit) {
  std::FILE* stream = exit.to_stderr ? stderr : stdout;
  // Text still buffered in the C++ streams goes out first, so that it comes before the exit's
  // text.
  std::cout.flush();
  std::cerr.flush();
  std::fwrite(exit.text.data(), 1, exit.text.size(), stream);
  std::fflush(stdout);
  std::fflush(stderr);
  // _exit does not write out stdio buffers, so without the fflush calls before it the text could
  // be lost.
  _exit(exit.status);
}

}  // namespace scrivly
