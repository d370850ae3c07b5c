/*
 * Feeds argument lists, program name first, to parse_cli and checks the command or the text it
 * gives back. A successful parse holds an optional command, empty when no subcommand was given.
 * Help, version and usage errors all arrive as the result's error, which carries the text, the
 * exit status and the choice of stream, so the tests can check them without ending the process.
 */
#include "app_base/cli/cli.h"

#include <gtest/gtest.h>

namespace scrivly {
namespace {

using Args = std::vector<std::string>;

// A failed parse also returns nullopt, the same value as a run without a subcommand. The
// EXPECT_TRUE keeps the two apart by recording the failure.
std::optional<Commands> parsed(const Args& args) {
  auto result = parse_cli(args);
  EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().text);
  return result.ok() ? result->command : std::nullopt;
}

TEST(Cli, SubcommandsAndTheirFlags) {
  struct Case {
    Args args;
    std::optional<Commands> expected;
  };
  // The short flags stand for whole subcommands, so "-l" takes a path just as "local" does. After
  // "--" a word that starts with a dash is read as the path.
  const Case cases[] = {
      {{"scrivly"}, std::nullopt},
      {{}, std::nullopt},
      {{"scrivly", "quick"}, commands::Quick{}},
      {{"scrivly", "-q"}, commands::Quick{}},
      {{"scrivly", "clear"}, commands::Clear{}},
      {{"scrivly", "-c"}, commands::Clear{}},
      {{"scrivly", "network"}, commands::Network{}},
      {{"scrivly", "-n"}, commands::Network{}},
      {{"scrivly", "local"}, commands::Local{}},
      {{"scrivly", "local", "/books"}, commands::Local{"/books"}},
      {{"scrivly", "-l", "/books"}, commands::Local{"/books"}},
      {{"scrivly", "local", "--", "-dash"}, commands::Local{"-dash"}},
      {{"scrivly", "history"}, commands::History{}},
      {{"scrivly", "-H"}, commands::History{}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parsed(c.args), c.expected) << ::testing::PrintToString(c.args);
  }
}

// These requests are not successes for the caller: ok() is false although the status is 0, so
// status and stream must be looked at before treating the error as a mistake.
TEST(Cli, HelpAndVersionGoToStdoutWithStatusZero) {
  const Args requests[] = {{"scrivly", "-h"}, {"scrivly", "--help"}, {"scrivly", "help"},
                           {"scrivly", "help", "local"}, {"scrivly", "clear", "--help"},
                           {"scrivly", "-V"}, {"scrivly", "--version"}};
  for (const auto& args : requests) {
    auto result = parse_cli(args);
    ASSERT_FALSE(result.ok()) << ::testing::PrintToString(args);
    EXPECT_EQ(result.error().status, 0);
    EXPECT_FALSE(result.error().to_stderr);
  }
  // The text names the program without the folder given in the first argument.
  EXPECT_EQ(parse_cli({"/usr/bin/scrivly", "-V"}).error().text, "scrivly 0.8.0\n");
}

TEST(Cli, HelpShowsAboutTextAndEverySubcommand) {
  const std::string help = parse_cli({"/some/where/scrivly", "--help"}).error().text;
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(help.rfind("\n", 0), 0u) << "the about text starts with an empty line";
  for (const char* text : {"  终端小说阅读器 (Terminal reader for novel)\n", "    - 主题设置\n",
                           "  如果您觉得还不错，请考虑给项目点个 star，谢谢！\n", "Usage: scrivly [COMMAND]",
                           "快速模式，接着上一次阅读的位置继续阅读", "清空历史记录和小说缓存",
                           "网络模式，使用网络小说源", "本地小说", "历史记录模式，查看阅读记录", "-H"}) {
    EXPECT_NE(help.find(text), std::string::npos) << text;
  }
  // find gives the first occurrence, so these two lines check the order in which the names first
  // appear in the help.
  EXPECT_LT(help.find("quick"), help.find("clear"));
  EXPECT_LT(help.find("local"), help.find("history"));

  const std::string local_help = parse_cli({"scrivly", "local", "-h"}).error().text;
  EXPECT_NE(local_help.find("[PATH]"), std::string::npos);
  EXPECT_NE(local_help.find("小说文件夹路径"), std::string::npos);
}

TEST(Cli, AboutTextArtLinesAreFortyColumns) {
  const std::string help = parse_cli({"scrivly", "-h"}).error().text;
  size_t start = 1;  // after the leading line feed
  for (int line = 0; line < 6; ++line) {
    size_t end = help.find('\n', start);
    // The difference counts bytes, which equal columns only while the art is plain ASCII.
    EXPECT_EQ(end - start, 40u) << "art line " << line;
    start = end + 1;
  }
  // `start` is now just past the sixth art line; the next line must be 44 spaces and a line feed,
  // 45 characters in all.
  EXPECT_EQ(help.substr(start, 45), std::string(44, ' ') + "\n");
}

TEST(Cli, UsageErrorsGoToStderrWithStatusTwo) {
  const Args wrong[] = {{"scrivly", "quick", "extra"}, {"scrivly", "bogus"},      {"scrivly", "--bogus"},
                        {"scrivly", "local", "a", "b"}, {"scrivly", "clear", "-x"}, {"scrivly", "help", "bogus"},
                        {"scrivly", "-V", "x"}};
  for (const auto& args : wrong) {
    auto result = parse_cli(args);
    ASSERT_FALSE(result.ok()) << ::testing::PrintToString(args);
    // The one entry in the list that is no usage error: "-V" wins over the stray "x" and ends with
    // status 0.
    if (args[1] == "-V") {
      EXPECT_EQ(result.error().status, 0) << "version is printed before later words are looked at";
      continue;
    }
    EXPECT_EQ(result.error().status, 2) << ::testing::PrintToString(args);
    EXPECT_TRUE(result.error().to_stderr);
    EXPECT_NE(result.error().text.find("Usage: scrivly"), std::string::npos);
  }
}

TEST(Cli, CommandsCompareAndHash) {
  EXPECT_EQ(hash_commands(commands::Local{"a"}), hash_commands(commands::Local{"a"}));
  EXPECT_NE(hash_commands(commands::Local{"a"}), hash_commands(commands::Local{"b"}));
  EXPECT_NE(hash_commands(commands::Quick{}), hash_commands(commands::History{}));
  // A local command without a path must differ from one with a path, though both are the same
  // subcommand.
  EXPECT_NE(Commands(commands::Local{}), Commands(commands::Local{"x"}));
}

}  // namespace
}  // namespace scrivly
