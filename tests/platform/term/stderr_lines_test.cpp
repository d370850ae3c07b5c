/*
 * Checks that lines for standard error are written at once, or kept back between hold and release
 * and then written in order. StderrFile points the real descriptor at a temporary file so that the
 * tests can read what was written. Both the descriptor and the holding state belong to the
 * process, so each hold is paired with a release.
 */
#include "platform/term/stderr_lines.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_home.h"

namespace scrivly::term {
namespace {

// Standard error sent into a file for the life of the object, read back at any moment.
class StderrFile {
 public:
  StderrFile() : path_(dir_.path() / "stderr") {
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Keeps a duplicate of the real standard error, which the destructor puts back.
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(fd_, STDERR_FILENO);
  }
  ~StderrFile() {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    ::close(fd_);
  }
  std::string text() const {
    std::string out;
    char bytes[4096];
    ssize_t n;
    // pread leaves alone the file offset that standard error shares, so reading midway does not
    // move later writes.
    for (off_t at = 0; (n = ::pread(fd_, bytes, sizeof bytes, at)) > 0; at += n) out.append(bytes, static_cast<std::size_t>(n));
    return out;
  }

 private:
  // Must be declared before path_, which is built from it.
  testing::TempDir dir_;
  std::filesystem::path path_;
  int fd_ = -1;
  int saved_ = -1;
};

TEST(StderrLines, AreWrittenAtOnceUnlessHeld) {
  StderrFile err;
  write_stderr_line("first");
  EXPECT_EQ(err.text(), "first\n");
  hold_stderr_lines();
  write_stderr_line("second");
  write_stderr_line("third");
  EXPECT_EQ(err.text(), "first\n") << "nothing written while held";
  release_stderr_lines();
  EXPECT_EQ(err.text(), "first\nsecond\nthird\n");
  write_stderr_line("fourth");
  release_stderr_lines();  // nothing held: nothing written twice
  EXPECT_EQ(err.text(), "first\nsecond\nthird\nfourth\n");
}

TEST(StderrLines, LinesFromManyThreadsStayWhole) {
  StderrFile err;
  hold_stderr_lines();
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([t] {
      for (int i = 0; i < 100; ++i) write_stderr_line("writer " + std::to_string(t) + " line " + std::to_string(i));
    });
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(err.text(), "");
  release_stderr_lines();
  const std::string text = err.text();
  std::size_t lines = 0;
  for (std::size_t start = 0; start < text.size(); ++lines) {
    const std::size_t end = text.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    // A line broken into by another thread would shift the prefix or upset the final count of 4 ×
    // 100.
    EXPECT_EQ(text.compare(start, 7, "writer "), 0) << text.substr(start, end - start);
    start = end + 1;
  }
  EXPECT_EQ(lines, 400u);
}

}  // namespace
}  // namespace scrivly::term
