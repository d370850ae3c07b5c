/*
 * Drives the FileTree component with key presses on a headless terminal and checks the drawn rows
 * and the chosen paths. The fixture writes two files and scans them, giving a closed folder z
 * followed by a.txt. make() mounts a tree over given nodes, and its on_select callback appends to
 * chosen_, which the tests compare at the end.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "file_list/file_tree.h"
#include "platform/ui/headless.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

namespace fs = std::filesystem;
using term::KeyCode;

class FileTreeTest : public ::testing::Test {
 protected:
  FileTreeTest() {
    for (const char* name : {"z/c.txt", "a.txt"}) {
      const fs::path path = dir_.path() / name;
      fs::create_directories(path.parent_path());
      std::ofstream(path) << "x";
    }
    nodes_ = *scan_novel_dir(dir_.path());
  }

  // The builder owns its copy of the items but captures the fixture by pointer for chosen_, so the
  // terminal must not outlive the fixture. In the 30 by 8 screen row 0 is the border with the
  // title, and nodes start at row 1.
  ui::HeadlessTerminal make(std::vector<FileNode> items) {
    return ui::HeadlessTerminal(
        [this, items = std::move(items)] {
          return ui::component<FileTree>({.items = items,
                                          .empty_message = "未搜索到小说文件",
                                          .top_title = widgets::Line("本地小说"),
                                          .on_select = [this](std::string path) { chosen_.push_back(path); },
                                          .is_active = true});
        },
        30, 8);
  }

  testing::TempDir dir_;
  std::vector<FileNode> nodes_;
  std::vector<std::string> chosen_;
};

TEST_F(FileTreeTest, OpensFoldersAndChoosesFiles) {
  ui::HeadlessTerminal term = make(nodes_);
  EXPECT_EQ(term.lines()[0], "┌本地小说────────────────────┐");
  EXPECT_EQ(term.lines()[1], "│▶ z                         │");
  EXPECT_EQ(term.lines()[2], "│  a.txt                     │");
  // Nothing is selected at first, so the first Down lands on z instead of moving past it.
  term.press(KeyCode::Down());  // selects z
  term.press(KeyCode::Enter());
  EXPECT_EQ(term.lines()[1], "│▼ z                         │");
  EXPECT_EQ(term.lines()[2], "│    c.txt                   │");
  // Enter on a folder only opens it; the callback is kept for files.
  EXPECT_TRUE(chosen_.empty());
  term.press_char('j');  // c.txt
  term.press_char('h');  // from the file to its folder
  term.press_char('h');  // closes it
  EXPECT_EQ(term.lines()[1], "│▶ z                         │");
  EXPECT_EQ(term.lines()[2], "│  a.txt                     │");
  term.press(KeyCode::Up());  // at the first node: stays
  term.press_char('l');       // opens z again
  EXPECT_EQ(term.lines()[1], "│▼ z                         │");
  term.press_char('j');
  term.press(KeyCode::Enter());
  // Comparing the whole list also proves that the earlier keys chose nothing.
  EXPECT_EQ(chosen_, (std::vector<std::string>{(dir_.path() / "z" / "c.txt").string()}));
}

TEST_F(FileTreeTest, UpOnAFreshTreeSelectsTheLastVisibleNode) {
  ui::HeadlessTerminal term = make(nodes_);
  term.press_char('k');
  term.press(KeyCode::Enter());
  // With z closed, c.txt is not visible, so the last node is a.txt.
  EXPECT_EQ(chosen_, (std::vector<std::string>{(dir_.path() / "a.txt").string()}));
}

TEST_F(FileTreeTest, EmptyTreeShowsTheMessage) {
  ui::HeadlessTerminal term = make({});
  EXPECT_EQ(term.lines()[0], "┌本地小说────────────────────┐");
  bool shown = false;
  // Searches all rows, so the test does not depend on where the message is placed.
  for (const std::string& line : term.lines()) shown = shown || line.find("未搜索到") != std::string::npos;
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace scrivly
