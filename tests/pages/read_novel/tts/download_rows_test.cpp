/*
 * Drives the model download row in a headless 70 by 3 terminal against a local HTTP server, and
 * checks how byte counts are written. Each test mounts the row with show(), presses keys and reads
 * the screen; the row and the fixture share the state in downloader_, so a test can also act on
 * the download directly. The server stalls halfway through a first request, which holds the row in
 * its running state until the test cancels, and completes the file for a request that resumes.
 * Progress arrives in the background, so text that must appear is polled for, while "no request
 * was sent" is checked after a short run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pages/read_novel/tts/model_download_item.h"
#include "pages/read_novel/tts/tts_host.h"
#include "platform/ui/headless.h"
#include "support/screen.h"
#include "support/temp_home.h"
#include "vocalith/model/raw_http_server.h"

namespace scrivly {
namespace {

using Code = term::KeyCode;
using testing::RawConnection;
using testing::RawRequest;
using testing::response_head;

// Units step at 1024: 1023 stays in bytes, and 1536 / 1024 gives "1.5 KB". TB is the largest unit,
// so 2^50 bytes read "1024.0 TB" instead of moving to another one.
TEST(FormatSize, BytesWholeLargerUnitsWithOneDecimal) {
  struct Case {
    std::uint64_t bytes;
    const char* text;
  };
  for (const Case& c : {Case{0, "0 B"}, Case{512, "512 B"}, Case{1023, "1023 B"}, Case{1024, "1.0 KB"},
                        Case{1536, "1.5 KB"}, Case{2097152, "2.0 MB"}, Case{(1ull << 30) * 3, "3.0 GB"},
                        Case{1ull << 40, "1.0 TB"}, Case{(1ull << 50), "1024.0 TB"}}) {
    EXPECT_EQ(format_size(c.bytes), c.text) << c.bytes;
  }
}

// Half of this is 2048, which is where the "2.0 KB/4.0 KB" on the screen and the "bytes=2048-" of
// the resumed request come from.
constexpr std::size_t kFileSize = 4096;

// The first half of the file at once, then the rest only to a request that resumes; a request
// from the start stalls after its first half until the server stops.
void serve_model(const RawRequest& request, RawConnection& out) {
  const std::string body(kFileSize, 'm');
  if (request.range) {
    // Skips the six characters of "bytes="; stoul then stops at the dash, so "bytes=2048-" gives
    // 2048.
    const std::size_t from = std::stoul(request.range->substr(6));
    // The end of a Content-Range is inclusive, hence 4095 for a 4096-byte file, while
    // Content-Length counts only the part sent: 4096 - 2048 = 2048.
    out.write(response_head("206 Partial Content",
                            {"Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(kFileSize - 1) +
                                 "/" + std::to_string(kFileSize),
                             "Content-Length: " + std::to_string(kFileSize - from)}) +
              body.substr(from));
    return;
  }
  out.write(response_head("200 OK", {"Content-Length: " + std::to_string(kFileSize)}) + body.substr(0, kFileSize / 2));
  // The header promised 4096 bytes and 2048 were sent, so holding the connection open keeps the
  // client waiting for more instead of seeing a cut-off body. The pause outlasts the 10 seconds of
  // wait_for.
  out.pause(std::chrono::seconds(30));
}

class DownloadRowTest : public ::testing::Test {
 protected:
  // Makes the folder but not the file, so a row starts as not downloaded unless the test writes
  // target_ first.
  DownloadRowTest() { std::filesystem::create_directories(target_.parent_path()); }
  // With a folder error the row is given an empty downloader state, so the error is all it has to
  // show.
  void show(bool active = true, std::optional<TtsError> folder_error = std::nullopt) {
    term_.emplace(
        [this, active, folder_error] {
          return ui::component<testing::TtsHost>({.probe = &probe_, .child = [this, active, folder_error] {
                                                    return ui::component<ModelDownloadItem>(
                                                        {.title = "检查点模型",
                                                         .downloader = folder_error ? ui::State<ModelDownloader>() : downloader_,
                                                         .folder_error = folder_error,
                                                         .is_active = active});
                                                  }});
        },
        70, 3);
    term_->settle();
  }
  std::vector<std::string> rows() const { return term_->lines(); }
  bool shows(const std::string& text) const { return term_->text().find(text) != std::string::npos; }
  bool wait_for(const std::string& text) {
    return term_->run_until([&] { return shows(text); }, std::chrono::seconds(10));
  }

  testing::TempDir dir_;
  std::filesystem::path target_ = dir_.path() / "kokoro" / "kokoro-v1.1-zh.onnx";
  // Must stay above downloader_, whose initialiser asks this server for its URL. term_ comes last
  // so that it is destroyed first, while the states its components use still exist.
  testing::RawHttpServer server_{&serve_model};
  ui::State<ModelDownloader> downloader_ = ui::State<ModelDownloader>::detached(ModelDownloader(target_, server_.url("/model")));
  testing::TtsProbe probe_;
  std::optional<ui::HeadlessTerminal> term_;
};

TEST_F(DownloadRowTest, AnAbsentFileOffersTheDownload) {
  show();
  testing::expect_rows(*term_, 0, {"┌检查点模型 - 未下载─────────────────────────────────────────────────┐",
                                   "│未下载, 按Enter开始下载                                             │"});
}

TEST_F(DownloadRowTest, APresentFileShowsItsPathAndEnterFetchesNothing) {
  // Five bytes of text are enough for the row to count the file as downloaded.
  std::ofstream(target_) << "model";
  show();
  EXPECT_EQ(rows()[0].rfind("┌检查点模型 - 已下载─", 0), 0u) << rows()[0];
  EXPECT_TRUE(shows("文件地址: " + target_.string())) << term_->text();
  term_->press(Code::Enter());
  term_->run_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(DownloadRowTest, ProgressCancelWithEscAndResume) {
  show();
  term_->press(Code::Enter());
  term_->press(Code::Enter());  // a second Enter while it runs starts nothing
  ASSERT_TRUE(wait_for("2.0 KB/4.0 KB")) << term_->text();
  EXPECT_TRUE(shows("检查点模型 - 下载中"));
  EXPECT_EQ(server_.requests().size(), 1u);

  term_->press(Code::Esc());
  ASSERT_TRUE(wait_for("Cancelled: download, 下载失败, 按Enter重新开始下载")) << term_->text();
  EXPECT_TRUE(shows("检查点模型 - 未下载"));
  // The 2048 bytes received so far are not under the final name, yet the next request resumes
  // after them: a partial file never passes for a finished model.
  EXPECT_FALSE(std::filesystem::exists(target_));

  term_->press(Code::Enter());
  ASSERT_TRUE(wait_for("检查点模型 - 已下载")) << term_->text();
  const auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].range, "bytes=2048-");
  EXPECT_EQ(std::filesystem::file_size(target_), kFileSize);
}

TEST_F(DownloadRowTest, EscWithoutADownloadChangesNothingAndALaterEnterStarts) {
  show();
  term_->press(Code::Esc());
  term_->run_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(shows("未下载, 按Enter开始下载"));
  term_->press(Code::Enter());
  ASSERT_TRUE(wait_for("2.0 KB/4.0 KB")) << term_->text();
}

TEST_F(DownloadRowTest, TheGaugeStartsEmptyAtZeroOfOneByte) {
  // A server that never answers keeps the row at its first progress pair.
  testing::RawHttpServer silent([](const RawRequest&, RawConnection& out) { out.pause(std::chrono::seconds(30)); });
  // Replaced before show(), so the row is mounted with the downloader of the silent server.
  downloader_ = ui::State<ModelDownloader>::detached(ModelDownloader(target_, silent.url("/model")));
  show();
  term_->press(Code::Enter());
  // Checked without waiting: the pair is on screen as soon as the key is handled. A total of one
  // byte gives the gauge a ratio of 0 / 1 before the real size is known.
  EXPECT_TRUE(shows("0 B/1 B")) << term_->text();
  // Cancels through the downloader's own token instead of Esc; the row has to report the failure
  // all the same.
  downloader_.read([](const ModelDownloader& d) { d.token().cancel(); });
  ASSERT_TRUE(wait_for("下载失败"));
}

TEST_F(DownloadRowTest, KeysAreIgnoredWhileTheRowIsInactive) {
  show(false);
  term_->press(Code::Enter());
  // A request would reach the server on its own time, so the empty list means something only after
  // a short run.
  term_->run_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_TRUE(shows("未下载, 按Enter开始下载"));
}

TEST_F(DownloadRowTest, WithoutAModelFolderTheRowShowsWhy) {
  show(true, TtsError::other(kNoHomeDirectoryFound));
  EXPECT_TRUE(shows("检查点模型 - 未下载"));
  EXPECT_TRUE(shows("No home directory found")) << term_->text();
  term_->press(Code::Enter());
  term_->run_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(server_.requests().empty());
}

}  // namespace
}  // namespace scrivly
