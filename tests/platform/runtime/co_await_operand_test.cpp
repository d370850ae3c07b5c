// g++ 12 destroys a temporary closure or aggregate made inside a co_await operand twice (it runs
// the destructor of a bitwise copy as well as of the temporary), so
//   co_await rt::spawn_blocking([path] { return read_file(path); });
// drops one reference of `path` too many. Such a temporary is bound to a named local first:
//   auto work = [path] { return read_file(path); };
//   co_await rt::spawn_blocking(std::move(work));
// This test finds the pattern in the sources; its own cases show what it catches.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace scrivly {
namespace {

namespace fs = std::filesystem;

// The text with comments and string literals blanked, so that brackets inside them do not count.
std::string code_only(const std::string& text) {
  std::string out = text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out.compare(i, 2, "//") == 0) {
      while (i < out.size() && out[i] != '\n') out[i++] = ' ';
    } else if (out.compare(i, 2, "/*") == 0) {
      const std::size_t end = out.find("*/", i + 2);
      const std::size_t stop = end == std::string::npos ? out.size() : end + 2;
      for (; i < stop; ++i)
        if (out[i] != '\n') out[i] = ' ';
      --i;
    } else if (out[i] == '"' || out[i] == '\'') {
      const char quote = out[i];
      for (++i; i < out.size() && out[i] != quote; ++i) {
        if (out[i] == '\\' && i + 1 < out.size()) out[i++] = ' ';
        out[i] = ' ';
      }
    }
  }
  return out;
}

// The operand of each co_await: up to the `;` that ends its statement or the bracket that
// closes around it.
std::vector<std::string> co_await_statements(const std::string& code) {
  std::vector<std::string> found;
  static const std::regex keyword(R"(\bco_await\b)");
  for (auto it = std::sregex_iterator(code.begin(), code.end(), keyword); it != std::sregex_iterator(); ++it) {
    std::size_t i = static_cast<std::size_t>(it->position()) + it->length();
    int depth = 0;
    for (; i < code.size(); ++i) {
      const char c = code[i];
      if (c == '(' || c == '[' || c == '{') ++depth;
      if ((c == ')' || c == ']' || c == '}') && --depth < 0) break;
      if (c == ';' && depth == 0) break;
    }
    found.push_back(code.substr(static_cast<std::size_t>(it->position()),
                                i - static_cast<std::size_t>(it->position())));
  }
  return found;
}

// Whether a capture list holds something by value (`this` and references are pointers).
bool captures_by_value(const std::string& captures) {
  std::stringstream items(captures);
  std::string item;
  while (std::getline(items, item, ',')) {
    const std::size_t first = item.find_first_not_of(" \t\n");
    if (first == std::string::npos) continue;
    if (item[first] != '&' && item.compare(first, 4, "this") != 0) return true;
  }
  return false;
}

// Whether the statement makes a closure that captures by value or a braced temporary. Closures
// that hold nothing by value and index sequences are trivially destroyed: nothing goes twice.
bool makes_temporary_in_operand(std::string statement) {
  static const std::regex lambda_head(R"(\[([^\]]*)\]\s*(\([^)]*\)\s*)?(mutable\s*)?(->[^{;]*)?\{)");
  static const std::regex braced(R"((\w\s*(<[^;{}]*>)?\s*\{)|([(,]\s*\{))");
  static const std::regex index_sequence(R"(index_sequence<[^;{}]*>\s*\{\s*\})");
  statement = std::regex_replace(statement, index_sequence, "0");
  std::smatch head;
  while (std::regex_search(statement, head, lambda_head)) {
    if (captures_by_value(head[1].str())) return true;
    // The closure's body is its own function: cut it out before looking for braces.
    const std::size_t begin = static_cast<std::size_t>(head.position());
    std::size_t end = begin + static_cast<std::size_t>(head.length());
    for (int depth = 1; end < statement.size() && depth > 0; ++end) {
      if (statement[end] == '{') ++depth;
      if (statement[end] == '}') --depth;
    }
    statement.replace(begin, end - begin, "f");
  }
  return std::regex_search(statement, braced);
}

TEST(CoAwaitOperand, TheCheckTellsTheMiscompiledFormsFromTheSafeOnes) {
  struct Case {
    const char* code;
    bool flagged;
  };
  const Case cases[] = {
      {"co_await rt::spawn_blocking([done] { ++*done; });", true},
      {"co_await rt::spawn_blocking([path = std::move(path)]() mutable { return read(path); });", true},
      {"co_await fetch(Request{url, headers});", true},
      {"co_await fetch({.url = url});", true},
      {"auto n = co_await count(items, Options{});", true},
      {"co_await rt::spawn_blocking(std::move(work));", false},
      {"co_await rt::spawn_blocking([] { return 1; });", false},
      {"co_await run([&] { ++n; });", false},
      {"co_await run([this, &n]() mutable -> int { return Options{}.n; });", false},
      {"co_await run([&n, copy = n] { });", true},
      {"co_await gate->acquire();", false},
      {"co_await race(started, std::make_index_sequence<count>{});", false},
      {"const std::string text = co_await read(\"[x] {y}\");", false},
      {"co_await read(path); // then [x] { }", false},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> statements = co_await_statements(code_only(c.code));
    ASSERT_EQ(statements.size(), 1u) << c.code;
    EXPECT_EQ(makes_temporary_in_operand(statements[0]), c.flagged) << c.code;
  }
}

TEST(CoAwaitOperand, NoSourceMakesATemporaryInsideACoAwait) {
  const char* source_dir = std::getenv("SCRIVLY_SOURCE_DIR");
  ASSERT_NE(source_dir, nullptr);
  std::vector<std::string> offenders;
  for (const char* folder : {"src", "tests", "bench", "tools"}) {
    const fs::path root = fs::path(source_dir) / folder;
    if (!fs::exists(root)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      if (entry.path().filename() == "co_await_operand_test.cpp") continue;  // its cases
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      for (const std::string& statement : co_await_statements(code_only(text.str())))
        if (makes_temporary_in_operand(statement))
          offenders.push_back(fs::relative(entry.path(), source_dir).string() + ": " + statement.substr(0, 120));
    }
  }
  std::string list;
  for (const std::string& offender : offenders) list += offender + "\n";
  EXPECT_TRUE(offenders.empty()) << "bind these temporaries to named locals first:\n" << list;
}

}  // namespace
}  // namespace scrivly
