/*
 * Checks the folder scan and the path lookup on real files, links and permissions in a temporary
 * folder. Tests create files through touch(), and scan() turns the resulting tree into one line of
 * text, so a single string comparison covers nesting, order and what was left out. The ordering
 * and extension rules behind those trees are also tested directly at the end.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "file_list/file_list.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

namespace fs = std::filesystem;

// A node as "label" or "label(child child ...)".
std::string outline(const std::vector<FileNode>& nodes) {
  // A folder without children prints as its bare label, so an empty folder wrongly kept by the
  // scan would still show up in the compared text.
  std::string out;
  for (const FileNode& node : nodes) {
    if (!out.empty()) out += ' ';
    out += node.label;
    if (!node.children.empty()) out += "(" + outline(node.children) + ")";
  }
  return out;
}

class FileListTest : public ::testing::Test {
 protected:
  fs::path touch(const fs::path& relative) {
    const fs::path path = root() / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
    return path;
  }
  fs::path root() const { return dir_.path() / "books"; }
  // A failed scan is reported here and gives an empty string, so the test goes on without reading
  // a value that is not there.
  std::string scan(const fs::path& path) {
    Result<FileTreeNodes, GeneralError> nodes = scan_novel_dir(path);
    EXPECT_TRUE(nodes.ok()) << (nodes.ok() ? "" : nodes.error().debug());
    return nodes.ok() ? outline(*nodes) : "";
  }

  testing::TempDir dir_;
};

TEST_F(FileListTest, KeepsNovelFilesAndTheFoldersHoldingThem) {
  for (const char* name : {"b.txt", "A.txt", "notes.md", "z/c.txt", "only-md/x.md", "empty/inner/.keep",
                           "Chapter.TXT", "x.tar.txt", ".hidden.txt", ".txt", "a10.txt", "a9.txt", "中文.txt"}) {
    touch(name);
  }
  // Folders come first, then names in byte order: "." before "A" before "a", and a10 before a9
  // because "1" sorts below "9". Chapter.TXT is dropped since the extension is case-sensitive, and
  // .txt since a leading dot starts a name, not an extension. Folders without a novel file at any
  // depth vanish.
  EXPECT_EQ(scan(root()), "z(c.txt) .hidden.txt A.txt a10.txt a9.txt b.txt x.tar.txt 中文.txt");
}

TEST_F(FileListTest, IdsAreFullPaths) {
  const fs::path file = touch("z/c.txt");
  Result<FileTreeNodes, GeneralError> nodes = scan_novel_dir(root());
  ASSERT_TRUE(nodes.ok());
  ASSERT_EQ(nodes->size(), 1u);
  EXPECT_EQ((*nodes)[0].id, (root() / "z").string());
  EXPECT_EQ((*nodes)[0].children[0].id, file.string());
}

TEST_F(FileListTest, LinksAreFollowedAndCyclesEnd) {
  touch("real/a.txt");
  const fs::path target = touch("elsewhere/b.txt");
  fs::create_directory_symlink(root() / "real", root() / "link");
  fs::create_symlink(target, root() / "real" / "b-link.txt");
  fs::create_directory_symlink(root(), root() / "real" / "up");  // back to a parent
  fs::create_symlink(root() / "missing", root() / "broken.txt");
  // The folder link is listed under its own name with the target's files. "up" is dropped both in
  // real and in link, and the broken link is left out without failing the scan.
  EXPECT_EQ(scan(root()), "elsewhere(b.txt) link(a.txt b-link.txt) real(a.txt b-link.txt)");
}

TEST_F(FileListTest, GetFileList) {
  const fs::path novel = touch("one.txt");
  touch("notes.md");
  struct Case {
    std::string path;
    std::string result;  // "file <path>", "tree <outline>" or "error <text>"
  };
  const std::vector<Case> cases = {
      {novel.string(), "file " + novel.string()},
      {(root() / "notes.md").string(), "error 不支持的文件类型"},
      {root().string(), "tree one.txt"},
      {"books/one.txt", "file " + novel.string()},
  };
  const fs::path old_cwd = fs::current_path();
  // The relative case resolves against the working directory, which the whole process shares. It
  // must be restored after the loop, so the checks inside use EXPECT, which does not leave the
  // test early.
  fs::current_path(dir_.path());
  for (const Case& c : cases) {
    Result<FileList, GeneralError> list = get_file_list(c.path);
    std::string result;
    if (!list.ok()) {
      result = "error " + list.error().message;
    } else if (const FileListFile* file = std::get_if<FileListFile>(&*list)) {
      result = "file " + file->path;
    } else {
      result = "tree " + outline(std::get<FileTreeNodes>(*list));
    }
    EXPECT_EQ(result, c.result) << c.path;
  }
  fs::current_path(old_cwd);
}

TEST_F(FileListTest, MissingAndUnreadableFoldersFailTheScan) {
  Result<FileList, GeneralError> missing = get_file_list((root() / "missing").string());
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().message,
            "IO error for operation on " + (root() / "missing").string() + ": No such file or directory (os error 2)");
  touch("deep/down/locked/a.txt");
  const fs::path locked = root() / "deep" / "down" / "locked";
  // The locked folder lies three levels down, so the expected message shows that an error deep in
  // the tree ends the whole scan and names the folder that failed.
  chmod(locked.c_str(), 0);
  // Root reads every folder: the scan then runs in a child process as an unprivileged user.
  const std::string expected = "IO error for operation on " + locked.string() + ": Permission denied (os error 13)";
  auto scan_fails_at_the_locked_folder = [&] {
    Result<FileTreeNodes, GeneralError> nodes = scan_novel_dir(root());
    return !nodes.ok() && nodes.error().message == expected;
  };
  if (geteuid() != 0) {
    EXPECT_TRUE(scan_fails_at_the_locked_folder());
  } else {
    // The unprivileged child must be able to pass through the temporary folder, or the scan would
    // fail there with a different path in its message.
    chmod(dir_.path().c_str(), 0755);
    const pid_t child = fork();
    if (child == 0) {
      // The group is changed first, because after setuid the process no longer has the right to
      // change it. The result travels in the exit status, and _exit ends the child without running
      // the parent's test cleanup.
      const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
      _exit(dropped && scan_fails_at_the_locked_folder() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal fails too, not only one that exits with 1.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Gives access back so the folder's contents can be removed.
  chmod(locked.c_str(), 0755);
}

TEST(FileEntries, FoldersFirstThenByteOrder) {
  testing::TempDir dir;
  fs::create_directory(dir.path() / "z");
  std::ofstream(dir.path() / "a.txt") << "x";
  std::ofstream(dir.path() / "B.txt") << "x";
  // The folder wins although "z" sorts after "a"; between two files "B" (0x42) precedes "a"
  // (0x61).
  EXPECT_EQ(compare_file_entries(dir.path() / "z", dir.path() / "a.txt"), std::strong_ordering::less);
  EXPECT_EQ(compare_file_entries(dir.path() / "a.txt", dir.path() / "z"), std::strong_ordering::greater);
  EXPECT_EQ(compare_file_entries(dir.path() / "B.txt", dir.path() / "a.txt"), std::strong_ordering::less);
  EXPECT_TRUE(has_novel_extension("x.tar.txt"));
  EXPECT_FALSE(has_novel_extension(".txt"));
  EXPECT_FALSE(has_novel_extension("a.TXT"));
}

}  // namespace
}  // namespace scrivly
