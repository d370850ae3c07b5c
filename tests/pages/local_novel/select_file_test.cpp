/*
 * Drives the novel selection page in a headless 80 by 24 terminal, from a typed path or a key
 * press to the text on the screen. The fixture writes a small folder of files, opens the page on
 * it and waits until an expected text appears. Scan results arrive some time after the input, so
 * tests wait with run_until before they read a new tree. The path check and the help rows are also
 * tested directly, without a terminal.
 */
#include "pages/local_novel/select_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "app_base/navigation/navigation.h"
#include "platform/ui/headless.h"
#include "app_base/navigation/paths.h"
#include "pages/read_novel/local_read_novel.h"
#include "support/app_shell_harness.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

namespace fs = std::filesystem;
using testing::ShellProbe;
using testing::TestShell;

// Missing parent folders are created first, since a stream cannot create them. The temporary
// stream closes at the end of its statement, so the text is written out before the function
// returns.
void write_file(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A folder with a novel at its top, one in a nested folder and a file of another kind.
class SelectFileTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so home_ is ready when books() asks for its path.
  SelectFileTest() {
    write_file(books() / "甲.txt", "第1章 开始\n正文\n");
    write_file(books() / "深处" / "乙.txt", "第1章 乙\n");
    write_file(books() / "notes.md", "# notes\n");
  }
  fs::path books() const { return home_.path() / "books"; }

  // The page on `folder`, once `shown` is on the screen.
  void open(const std::string& folder, const std::string& shown = "甲.txt") {
    // The history moves into the closure because the shell is given a pointer to it, and a local
    // of open() would be gone when later frames are drawn.
    History history;
    term_.emplace([this, history = std::move(history)] { return ui::component<TestShell>({.probe = &probe_,
        .pages = ui::routes(testing::page_route<SelectFile>(paths::kSelectFile), testing::page_route<ReadLocalNovel>(paths::kLocalNovel)), .history = &history}); },
                  80, 24);
    navigate_with_path(probe_.router, "/select-file", folder);
    ASSERT_TRUE(term_->run_until([this, shown] { return term_->text().find(shown) != std::string::npos; }))
        << term_->text();
  }
  // Types `text` into the path input (s, the text, Enter).
  void submit(const std::string& text) {
    term_->press_char('s');
    // Clears the path already in the input, as the new text would otherwise be added to it. This
    // covers paths of up to 200 characters.
    for (std::size_t i = 0; i < 200; ++i) term_->press(term::KeyCode::Named(term::KeyCode::Kind::Backspace));
    term_->type(text);
    term_->press(term::KeyCode::Named(term::KeyCode::Kind::Enter));
  }
  std::string screen() const { return term_->text(); }

  testing::TempHome home_;
  // Declared before term_, so it is destroyed after the terminal whose component holds a pointer
  // to it.
  ShellProbe probe_;
  // Empty until open() builds it; the other helpers need open() to have run.
  std::optional<ui::HeadlessTerminal> term_;
};

TEST_F(SelectFileTest, PathCheckNamesMissingPathsAndOtherFileKinds) {
  struct Case {
    std::string path;
    bool accepted;
    std::string message;
  };
  const Case cases[] = {
      {books().string(), true, ""},
      {(books() / "甲.txt").string(), true, ""},
      {(books() / "notes.md").string(), false, "文件格式不正确"},
      {(books() / "没有这个").string(), false, "路径不存在"},
      {"", false, "路径不存在"},
  };
  for (const Case& c : cases) {
    const Validation v = validate_novel_path(c.path);
    EXPECT_EQ(v.accepted, c.accepted) << c.path;
    EXPECT_EQ(v.message, c.message) << c.path;
  }
  // Both files exist, so they are refused for their kind alone. The extension is compared with
  // regard to case, and std::filesystem sees a name that is just .txt as having no extension.
  write_file(books() / "A.TXT", "x");
  write_file(books() / ".txt", "x");
  EXPECT_EQ(validate_novel_path((books() / "A.TXT").string()).message, "文件格式不正确");
  EXPECT_EQ(validate_novel_path((books() / ".txt").string()).message, "文件格式不正确");
}

TEST_F(SelectFileTest, ShowsTheFolderTreeAndRemembersAnAcceptedPath) {
  open(books().string());
  EXPECT_NE(screen().find(books().string()), std::string::npos);
  EXPECT_NE(screen().find("深处"), std::string::npos);
  EXPECT_NE(screen().find("甲.txt"), std::string::npos);
  EXPECT_EQ(screen().find("notes.md"), std::string::npos);

  submit((books() / "深处").string());
  // 乙.txt was hidden in the closed folder before, so its appearance shows that the new tree has
  // replaced the old one.
  ASSERT_TRUE(term_->run_until([this] { return screen().find("乙.txt") != std::string::npos; }));
  EXPECT_EQ(screen().find("甲.txt"), std::string::npos);
  const auto remembered = probe_.history.read([](const std::optional<History>& h) { return h->local_path; });
  // The remembered path is the canonical one. Comparing it with the plain path would fail where
  // the temporary folder is reached through a symbolic link.
  EXPECT_EQ(remembered, fs::canonical(books() / "深处"));
}

TEST_F(SelectFileTest, TypedErrorsShowWhileTypingAndAMissingPathIsRefused) {
  open(books().string());
  term_->press_char('s');
  term_->type("/没有/这个");
  // Enter has not been pressed yet, so this message comes from the check made while typing.
  EXPECT_NE(screen().find("路径不存在"), std::string::npos);
  term_->press(term::KeyCode::Named(term::KeyCode::Kind::Enter));
  // Refused: still typing, the tree of the folder still shown.
  EXPECT_TRUE(probe_.editing.get());
  EXPECT_NE(screen().find("甲.txt"), std::string::npos);
}

TEST_F(SelectFileTest, AnAcceptedFileOfAnotherKindEndsInTheErrorDialog) {
  open(books().string());
  // This path exists, so the input takes it although validate_novel_path refuses its kind. The
  // failure comes from the scan that follows and is shown in a dialog.
  submit((books() / "notes.md").string());
  ASSERT_TRUE(term_->run_until([this] { return screen().find("不支持的文件类型") != std::string::npos; }));
  EXPECT_NE(screen().find("加载失败:Some("), std::string::npos);
  // A later scan that succeeds leaves the dialog open.
  submit(books().string());
  ASSERT_TRUE(term_->run_until([this] { return screen().find("深处") != std::string::npos; })) << screen();
  EXPECT_NE(screen().find("不支持的文件类型"), std::string::npos);
}

TEST_F(SelectFileTest, AScannedFileIsATreeOfOneNovelThatEnterOpens) {
  // The page also shows the path itself, which ends in 甲.txt. Waiting for the name with the tree's
  // border before it makes sure the tree has been drawn.
  open((books() / "甲.txt").string(), "│  甲.txt");
  EXPECT_EQ(screen().find("深处"), std::string::npos);
  term_->press_char('j');
  term_->press(term::KeyCode::Named(term::KeyCode::Kind::Enter));
  ASSERT_TRUE(term_->run_until([this] { return screen().find("第1章 开始") != std::string::npos; })) << screen();
}

TEST_F(SelectFileTest, EnterOnANovelOpensTheReadingPage) {
  open(books().string());
  term_->press_char('j');
  // One j is enough in a tree of a single file. Here the folder 深处 comes first, so the second j is
  // needed to reach 甲.txt.
  term_->press_char('j');
  term_->press(term::KeyCode::Named(term::KeyCode::Kind::Enter));
  ASSERT_TRUE(term_->run_until([this] { return screen().find("第1章 开始") != std::string::npos; })) << screen();
  EXPECT_NE(screen().find("目录"), std::string::npos);
}

// The help rows: the tree's keys, the file row that shares Enter, then the path input's.
TEST(SelectFileHelp, TheTreesRowsThenTheInputsInOrder) {
  // The comparison covers the order as well as the words, so a row added or moved in
  // select_file_shortcuts needs the same change here.
  const KeyShortcutInfo expected{{"展开文件夹", "L / ► / Enter"}, {"折叠文件夹", "H / ◄"},  {"选择下一个", "J / ▼"},
                                 {"选择上一个", "K / ▲"},         {"选择小说文件", "Enter"}, {"开始输入路径", "S"}};
  EXPECT_EQ(select_file_shortcuts(), expected);
}

}  // namespace
}  // namespace scrivly
