/*
 * Pins the two texts AppError gives for the kinds of error it wraps: display(), the plain message,
 * and debug(), which names the kind and puts the inner error in brackets. cases() builds a table
 * of errors with both expected texts and one test compares each row. JSON errors and the optional
 * wrapper have tests of their own.
 */
#include "error/app_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace scrivly {
namespace {

struct TextCase {
  const char* name;
  AppError error;
  std::string display;
  std::string debug;
};

std::vector<TextCase> cases() {
  std::vector<TextCase> out;
  out.push_back({"general", AppError::general("无法获取用户主目录"), "无法获取用户主目录", "General(无法获取用户主目录)"});
  out.push_back({"general with one cause", AppError(GeneralError("outer", {"inner"})), "outer",
                 "General(outer\n\nCaused by:\n    inner)"});
  // Several causes are numbered from 0, while a single cause stands without a number. A line break
  // inside a cause is followed by seven spaces, four plus the width of "1: ", so "line" stays
  // aligned under "second".
  out.push_back({"general with causes", AppError(GeneralError("outer", {"first", "second\nline"})), "outer",
                 "General(outer\n\nCaused by:\n    0: first\n    1: second\n       line)"});
  out.push_back({"warning", AppError::warning("say \"hi\"\n"), "say \"hi\"\n", "Warning(\"say \\\"hi\\\"\\n\")"});
  out.push_back({"io", AppError(IoError::from_errno(ENOENT)), "No such file or directory (os error 2)",
                 "Io(Os { code: 2, kind: NotFound, message: \"No such file or directory\" })"});
  out.push_back({"lock", AppError(LockError{}), "operation would block", "Lock(WouldBlock)"});
  // The expected inner text comes from TaskError's own debug(), so this row pins only the
  // "Task(...)" around it.
  out.push_back({"task cancelled", AppError(rt::TaskError::cancelled(7)), "task 7 was cancelled",
                 "Task(" + rt::TaskError::cancelled(7).debug() + ")"});
  out.push_back({"task panicked", AppError(rt::TaskError::panicked(3, "bad \"x\"")),
                 "task 3 panicked with message \"bad \\\"x\\\"\"", "Task(" + rt::TaskError::panicked(3, "bad \"x\"").debug() + ")"});
  out.push_back({"ruvesta", AppError(ruvesta::BookSourceError::other("temp is none")), "temp is none",
                 "Ruvesta(OtherError(temp is none))"});
  return out;
}

TEST(AppError, DisplayAndDebugTexts) {
  for (const auto& c : cases()) {
    EXPECT_EQ(c.error.display(), c.display) << c.name;
    EXPECT_EQ(c.error.debug(), c.debug) << c.name;
  }
}

TEST(AppError, JsonErrorWithAndWithoutPosition) {
  const AppError positioned(json::Error("trailing characters", json::Position{3, 2}));
  EXPECT_EQ(positioned.display(), "trailing characters at line 3 column 2");
  // rfind from position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(positioned.debug().rfind("Json(", 0), 0u);
  EXPECT_NE(positioned.debug().find("\"trailing characters\""), std::string::npos);

  const AppError bare(json::Error::missing_field("name"));
  EXPECT_EQ(bare.display(), "missing field `name`");
}

TEST(AppError, PageDialogTextOfAnOptionalError) {
  const std::optional<AppError> error = AppError(LockError{});
  EXPECT_EQ("加载失败:" + debug_optional_error(error), "加载失败:Some(Lock(WouldBlock))");
  EXPECT_EQ(debug_optional_error(std::nullopt), "None");
}

}  // namespace
}  // namespace scrivly
