/*
 * Downloads a small file from a local HTTP server whose request path selects a correct or a faulty
 * answer, then compares the error, the progress reports, the requests made and the files on disk.
 * Bytes gather in a partial file beside the target, named with ".download" added, and a finished
 * download is renamed to the target. A partial file that is already there is continued with a
 * range request from its length. The fixture gives each test its own folder and server, and run()
 * turns the callbacks of a download into one blocking call.
 */
#include "vocalith/model/model_downloader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <iterator>

#include "raw_http_server.h"
#include "support/temp_home.h"
#include "vocalith/model/model_files.h"

namespace scrivly {
namespace {

using testing::RawConnection;
using testing::RawRequest;
using testing::response_head;
using Progress = std::pair<std::uint64_t, std::uint64_t>;

constexpr std::size_t kSize = 10000;

std::string file_bytes() {
  std::string bytes(kSize, '\0');
  // The pattern repeats every 251 bytes, and neither 2500 nor 3000 is a multiple of that, so a
  // piece written at a wrong offset of that size changes the content and not just the length.
  for (std::size_t i = 0; i < kSize; ++i) bytes[i] = static_cast<char>((i * 7) % 251);
  return bytes;
}

std::string read_file(const std::filesystem::path& path) {
  // A missing file reads as an empty string, which is why a size of 0 in the tests below also
  // covers a partial file that was never made.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  // The folders come first because ofstream does not make them; opening it then truncates whatever
  // the file held before.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Writes `body` in pieces, so that the client sees several chunks.
void send_in_pieces(RawConnection& out, const std::string& body) {
  // The whole file goes out as four pieces; the 7000 bytes after a resume at 3000 go out as 2500,
  // 2500 and 2000. Sending stops at the first write or pause that reports false.
  for (std::size_t at = 0; at < body.size(); at += 2500) {
    if (!out.write(body.substr(at, 2500)) || !out.pause(std::chrono::milliseconds(2))) return;
  }
}

// The model server's answers, by path.
void serve(const RawRequest& request, RawConnection& out) {
  const std::string body = file_bytes();
  const std::string length = "Content-Length: " + std::to_string(kSize);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  if (request.path == "/file" && request.range && request.range->rfind("bytes=", 0) == 0) {
    // Skips the six characters of "bytes="; stoul then stops at the dash, so "bytes=3000-" gives
    // 3000.
    const std::size_t from = std::stoul(request.range->substr(6));
    // The first byte asked for must lie inside the file: a range from 10000 in a file of 10000
    // bytes is already past its end. The answer names the real size, which the client can compare
    // with what it has.
    if (from >= kSize) {
      out.write(response_head("416 Range Not Satisfiable", {"Content-Range: bytes */" + std::to_string(kSize), "Content-Length: 0"}));
      return;
    }
    // The last position in Content-Range is inclusive: a resume at 3000 is answered with "bytes
    // 3000-9999/10000" and a length of 7000.
    out.write(response_head("206 Partial Content",
                            {"Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(kSize - 1) + "/" +
                                 std::to_string(kSize),
                             "Content-Length: " + std::to_string(kSize - from)}));
    send_in_pieces(out, body.substr(from));
  } else if (request.path == "/file" || request.path == "/ignore-range") {
    // For /ignore-range this is the answer even when a range was asked for: status 200 with the
    // file from its first byte.
    out.write(response_head("200 OK", {length}));
    send_in_pieces(out, body);
  } else if (request.path == "/wrong-range") {
    // The range starts at 0 whatever was asked, so it does not continue a partial file of 100
    // bytes.
    out.write(response_head("206 Partial Content", {"Content-Range: bytes 0-9/10", "Content-Length: 10"}));
    out.write(body.substr(0, 10));
  } else if (request.path == "/range-total-lies" && request.range) {
    // The rest of a 10000-byte file, announced as part of one twice as long.
    const std::size_t from = std::stoul(request.range->substr(6));
    out.write(response_head("206 Partial Content", {"Content-Range: bytes " + std::to_string(from) + "-" +
                                                        std::to_string(kSize - 1) + "/" + std::to_string(2 * kSize),
                                                    "Content-Length: " + std::to_string(kSize - from)}));
    send_in_pieces(out, body.substr(from));
  } else if (request.path == "/always-416") {
    // Comes with no total and also in answer to a request without a range, so starting over does
    // not help either.
    out.write(response_head("416 Range Not Satisfiable", {"Content-Length: 0"}));
  } else if (request.path == "/missing") {
    out.write(response_head("404 Not Found", {"Content-Length: 8"}) + "not here");
  } else if (request.path == "/no-length") {
    // Without a length the client has nothing to compare the 3000 bytes with when the body ends.
    out.write(response_head("200 OK", {}));
    send_in_pieces(out, body.substr(0, 3000));
  } else if (request.path == "/short") {
    out.write(response_head("200 OK", {length}));
    send_in_pieces(out, body.substr(0, 4000));
  } else if (request.path == "/drip") {
    out.write(response_head("200 OK", {length}));
    // A hundred pieces with 20 ms between them make the transfer last about two seconds, long
    // enough to cancel it or to find it running.
    for (std::size_t at = 0; at < kSize && out.write(body.substr(at, 100)); at += 100) {
      if (!out.pause(std::chrono::milliseconds(20))) return;
    }
  } else if (request.path == "/stall") {
    // A quarter of the file arrives, then nothing for 30 seconds, far longer than the stall
    // timeout the test sets.
    out.write(response_head("200 OK", {length}) + body.substr(0, 2500));
    out.pause(std::chrono::seconds(30));
  } else if (request.path == "/moved") {
    out.write(response_head("302 Found", {"Location: /file", "Content-Length: 0"}));
  } else if (request.path == "/to-file") {
    out.write(response_head("302 Found", {"Location: file:///etc/passwd", "Content-Length: 0"}));
  }
}

struct Outcome {
  std::vector<Progress> progress;
  std::optional<TtsError> error;
};

// Runs one download to its end; `on_report` sees each progress report (and may cancel).
Outcome run(ModelDownloader& downloader, std::function<void(const Progress&)> on_report = {}) {
  // The callbacks share ownership of the outcome and its mutex, so a callback object that outlives
  // this call still points at live data.
  auto outcome = std::make_shared<Outcome>();
  auto mutex = std::make_shared<std::mutex>();
  std::promise<void> ended;
  std::future<void> done = ended.get_future();
  const bool started = start_download(
      downloader,
      [=](std::uint64_t downloaded, std::uint64_t total) {
        // `on_report` is called with the mutex held; it may cancel the token, but it should return
        // quickly, because on_error needs the same lock.
        std::lock_guard lock(*mutex);
        outcome->progress.emplace_back(downloaded, total);
        if (on_report) on_report(outcome->progress.back());
      },
      [=](TtsError error) {
        std::lock_guard lock(*mutex);
        EXPECT_FALSE(outcome->error) << "on_error is called at most once";
        outcome->error.emplace(std::move(error));
      },
      [&ended] { ended.set_value(); });
  EXPECT_TRUE(started);
  // The wait is bounded, so a download that never ends fails the test after 30 seconds and does
  // not hang it.
  EXPECT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  std::lock_guard lock(*mutex);
  return *outcome;
}

class ModelDownload : public ::testing::Test {
 protected:
  ModelDownloader downloader(const std::string& path, net::DownloadOptions options = {}) {
    return ModelDownloader(target_, server_.url(path), options);
  }
  // The suffix is added to the whole name, so the file's own extension stays in front of it.
  std::filesystem::path partial() const { return target_.string() + ".download"; }

  testing::TempDir dir_;
  // Has to stay below dir_: members are initialised in order of declaration, and this one takes
  // its path from the folder.
  std::filesystem::path target_ = dir_.path() / ".vocalith" / "kokoro" / kModelFileName;
  testing::RawHttpServer server_{&serve};
};

// The byte count may repeat but not go back, and the total has to stay as first reported.
void expect_in_order(const std::vector<Progress>& progress) {
  for (std::size_t i = 1; i < progress.size(); ++i) {
    EXPECT_GE(progress[i].first, progress[i - 1].first);
    EXPECT_EQ(progress[i].second, progress[0].second);
  }
}

TEST_F(ModelDownload, FullAnswerCreatesTheFolderReportsInOrderAndRenames) {
  ModelDownloader d = downloader("/file");
  Outcome got = run(d);
  EXPECT_FALSE(got.error) << got.error->display();
  // An assertion and not an expectation, because front() and back() below are undefined on an
  // empty vector.
  ASSERT_GE(got.progress.size(), 2u);
  // The first report comes before any byte is counted and already carries the total.
  EXPECT_EQ(got.progress.front(), Progress(0, kSize));
  EXPECT_EQ(got.progress.back(), Progress(kSize, kSize));
  expect_in_order(got.progress);
  EXPECT_EQ(read_file(target_), file_bytes());
  EXPECT_FALSE(std::filesystem::exists(partial()));
  EXPECT_FALSE(server_.requests().at(0).range) << "no range without a partial file";
}

TEST_F(ModelDownload, ResumesThePartialFileWithARange) {
  write_file(partial(), file_bytes().substr(0, 3000));
  ModelDownloader d = downloader("/file");
  Outcome got = run(d);
  EXPECT_FALSE(got.error) << got.error->display();
  EXPECT_EQ(server_.requests().at(0).range, "bytes=3000-");
  // Progress counts the bytes already on disk, so it starts at 3000 and not at 0.
  EXPECT_EQ(got.progress.front(), Progress(3000, kSize));
  EXPECT_EQ(got.progress.back(), Progress(kSize, kSize));
  EXPECT_EQ(read_file(target_), file_bytes());
  EXPECT_FALSE(std::filesystem::exists(partial()));
}

TEST_F(ModelDownload, FollowsARedirectToHttp) {
  ModelDownloader d = downloader("/moved");
  Outcome got = run(d);
  EXPECT_FALSE(got.error) << got.error->display();
  EXPECT_EQ(read_file(target_), file_bytes());
}

TEST_F(ModelDownload, WholeAnswerToARangeStartsThePartialFileOver) {
  // Filled with one repeated letter, so that any of it left in the finished file would break the
  // comparison.
  write_file(partial(), std::string(3000, 'x'));
  ModelDownloader d = downloader("/ignore-range");
  Outcome got = run(d);
  EXPECT_FALSE(got.error) << got.error->display();
  EXPECT_EQ(server_.requests().at(0).range, "bytes=3000-");
  EXPECT_EQ(got.progress.front(), Progress(0, kSize));
  EXPECT_EQ(read_file(target_), file_bytes()) << "none of the old bytes is kept";
  EXPECT_FALSE(std::filesystem::exists(partial()));
}

// One faulty answer, the partial file it meets and what should be left; an empty partial_before
// means that no partial file is written.
struct Failing {
  const char* name;
  const char* path;
  std::string partial_before;
  TtsErrorKind kind;
  std::string display_start;
  std::size_t partial_after;  // bytes of the partial file afterwards
};

// Adds the parameter through WithParamInterface because the fixture is already a googletest Test;
// TestWithParam would bring in a second Test base.
class ModelDownloadFailure : public ModelDownload, public ::testing::WithParamInterface<Failing> {};
void PrintTo(const Failing& f, std::ostream* out) { *out << f.name; }

TEST_P(ModelDownloadFailure, ReportsTheErrorAndKeepsThePartialFile) {
  const Failing& c = GetParam();
  if (!c.partial_before.empty()) write_file(partial(), c.partial_before);
  ModelDownloader d = downloader(c.path);
  Outcome got = run(d);
  ASSERT_TRUE(got.error);
  EXPECT_EQ(got.error->kind(), c.kind) << got.error->debug();
  // Compares only the start, since some messages go on with the url of the server.
  EXPECT_EQ(got.error->display().substr(0, c.display_start.size()), c.display_start) << got.error->display();
  EXPECT_FALSE(std::filesystem::exists(target_));
  EXPECT_EQ(read_file(partial()).size(), c.partial_after);
  // Old bytes are compared only where the file should not have shrunk. The answer that is always
  // 416 empties it, so there is nothing left to compare.
  if (!c.partial_before.empty() && c.partial_after >= c.partial_before.size()) {
    EXPECT_EQ(read_file(partial()).substr(0, c.partial_before.size()), c.partial_before);
  }
}

// In the case with the false total, 3000 bytes on disk and 7000 received make 10000, but 20000
// were announced, so the download fails and the bytes stay. With the constant 416 the partial file
// is given up, the second request is refused as well, and the error reports that status.
INSTANTIATE_TEST_SUITE_P(
    Table, ModelDownloadFailure,
    ::testing::Values(
        Failing{"NotFoundWritesNothing", "/missing", "", TtsErrorKind::HttpError, "HTTP status 404 for url (", 0},
        Failing{"NotFoundKeepsEarlierBytes", "/missing", std::string(100, 'p'), TtsErrorKind::HttpError,
                "HTTP status 404", 100},
        Failing{"RangeNotContinuingThePartialFile", "/wrong-range", std::string(100, 'p'), TtsErrorKind::HttpError,
                "HTTP status 206", 100},
        Failing{"NoLengthIsNeverComplete", "/no-length", "", TtsErrorKind::OtherError, "Download failed", 3000},
        Failing{"AFileShorterThanTheRangeTotal", "/range-total-lies", file_bytes().substr(0, 3000),
                TtsErrorKind::OtherError, "Download failed", kSize},
        Failing{"A416ToTheWholeFileToo", "/always-416", std::string(100, 'p'), TtsErrorKind::HttpError,
                "HTTP status 416", 0},
        Failing{"BodyCutShort", "/short", "", TtsErrorKind::OtherError, "Download failed", 4000},
        Failing{"RedirectToAnotherScheme", "/to-file", "", TtsErrorKind::HttpError, "error sending request", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A partial file as long as the file (its server announced no length) is asked for the bytes
// after its end; the 416 that names its size as the total finishes it. A 416 naming another total
// starts it over from the first byte.
TEST_F(ModelDownload, ARangePastTheEndFinishesOrStartsOver) {
  struct Case {
    const char* name;
    std::string partial_before;
    // An empty entry stands for a request without a range. The longer partial file takes two
    // requests: "bytes=12000-" is refused with a total of 10000, which is not 12000, and the next
    // asks for the whole file.
    std::vector<std::optional<std::string>> ranges;  // of the requests made
    Progress first;
  };
  const std::vector<Case> cases{
      {"the partial file is the whole file", file_bytes(), {"bytes=10000-"}, Progress(kSize, kSize)},
      {"the partial file is longer than the file", file_bytes() + file_bytes().substr(0, 2000),
       {"bytes=12000-", std::nullopt}, Progress(0, kSize)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(partial(), c.partial_before);
    // The round before left a finished file here; without this the comparison at the end could
    // pass on old content.
    std::filesystem::remove(target_);
    // The server's list grows over both rounds, so the requests of this one are those from this
    // index on.
    const std::size_t requests_before = server_.requests().size();
    ModelDownloader d = downloader("/file");
    Outcome got = run(d);
    EXPECT_FALSE(got.error) << got.error->display();
    std::vector<std::optional<std::string>> ranges;
    for (std::size_t i = requests_before; i < server_.requests().size(); ++i) ranges.push_back(server_.requests()[i].range);
    EXPECT_EQ(ranges, c.ranges);
    ASSERT_FALSE(got.progress.empty());
    EXPECT_EQ(got.progress.front(), c.first);
    EXPECT_EQ(got.progress.back(), Progress(kSize, kSize));
    EXPECT_EQ(read_file(target_), file_bytes());
    EXPECT_FALSE(std::filesystem::exists(partial()));
  }
}

// The partial file locked by another reader (a lock of another open file, as another process
// holds it): the download fails at once, writes nothing and asks nothing; once the lock is gone
// it runs.
TEST_F(ModelDownload, APartialFileLockedByAnotherReaderIsLeftAlone) {
  write_file(partial(), file_bytes().substr(0, 3000));
  const int other = ::open(partial().c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  // flock locks belong to the open file description and not to the process, so a second open in
  // this same process conflicts just as another program would.
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

  ModelDownloader d = downloader("/file");
  Outcome got = run(d);
  ASSERT_TRUE(got.error);
  EXPECT_EQ(got.error->kind(), TtsErrorKind::OtherError);
  EXPECT_EQ(got.error->display(), "Download already running in another process");
  EXPECT_TRUE(got.progress.empty());
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_EQ(read_file(partial()), file_bytes().substr(0, 3000));
  EXPECT_FALSE(std::filesystem::exists(target_));

  ::close(other);
  // Closing the one descriptor of that open file released its lock. The same downloader can be
  // started again, and it continues from the 3000 bytes.
  Outcome resumed = run(d);
  EXPECT_FALSE(resumed.error) << resumed.error->display();
  EXPECT_EQ(read_file(target_), file_bytes());
}

TEST_F(ModelDownload, FolderThatCannotBeMadeIsAnIoErrorBeforeAnyRequest) {
  // A regular file stands where a parent folder is needed, so creating the folders has to fail.
  write_file(dir_.path() / "plain", "a file where a folder should be");
  ModelDownloader d(dir_.path() / "plain" / "kokoro" / kModelFileName, server_.url("/file"));
  Outcome got = run(d);
  ASSERT_TRUE(got.error);
  EXPECT_EQ(got.error->kind(), TtsErrorKind::IoError) << got.error->debug();
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(ModelDownload, HttpStatusErrorCarriesTheStatus) {
  ModelDownloader d = downloader("/missing");
  Outcome got = run(d);
  ASSERT_TRUE(got.error);
  // std::get throws if the payload holds another type, so this line also checks which error is
  // inside.
  const auto& http = std::get<net::HttpError>(got.error->payload());
  EXPECT_EQ(http.kind(), net::HttpErrorKind::Status);
  EXPECT_EQ(http.status_code(), 404);
  EXPECT_TRUE(got.progress.empty());
}

TEST_F(ModelDownload, CancelKeepsWhatArrivedAndTheNextStartResumes) {
  ModelDownloader d = downloader("/drip");
  Outcome got = run(d, [&d](const Progress& p) {
    // The token is fetched inside the callback because starting a download replaces it; one taken
    // before run() would cancel nothing. The first report of 500 bytes or more triggers the
    // cancel.
    if (p.first >= 500) d.token().cancel();
  });
  ASSERT_TRUE(got.error);
  EXPECT_EQ(got.error->display(), "Cancelled: download");
  EXPECT_EQ(got.error->debug(), "Cancel(\"download\")");
  const std::size_t kept = read_file(partial()).size();
  EXPECT_EQ(kept, got.progress.back().first) << "every reported byte is on disk, and no more";
  EXPECT_EQ(read_file(partial()), file_bytes().substr(0, kept));
  // The server sends a piece about every 20 ms, so a task that was still writing would have had
  // time for several more.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(read_file(partial()).size(), kept) << "nothing is written after the task has ended";

  // A new downloader for the same target but another path: what it resumes from is the file on
  // disk, not anything kept in the old object.
  ModelDownloader again(target_, server_.url("/file"));
  Outcome resumed = run(again);
  EXPECT_FALSE(resumed.error);
  EXPECT_EQ(server_.requests().back().range, "bytes=" + std::to_string(kept) + "-");
  EXPECT_EQ(read_file(target_), file_bytes());
}

TEST_F(ModelDownload, StalledTransferFailsAndKeepsWhatArrived) {
  net::DownloadOptions options;
  options.stall_timeout = std::chrono::seconds(1);
  ModelDownloader d = downloader("/stall", options);
  const auto started = std::chrono::steady_clock::now();
  Outcome got = run(d);
  ASSERT_TRUE(got.error);
  EXPECT_EQ(got.error->kind(), TtsErrorKind::HttpError) << got.error->debug();
  EXPECT_EQ(std::get<net::HttpError>(got.error->payload()).kind(), net::HttpErrorKind::Timeout);
  // The server stays silent for 30 seconds, so ending in under 10 shows that the client gave up by
  // itself.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_EQ(read_file(partial()), file_bytes().substr(0, 2500));
}

TEST_F(ModelDownload, OneDownloadPerTargetAndTheFlagClearsWhenTheTaskEnds) {
  ModelDownloader first = downloader("/drip");
  // Another object and another url but the same target path, which is what the refusal below goes
  // by.
  ModelDownloader second = downloader("/file");
  std::promise<void> ended;
  // Empty functions are accepted for the progress and error callbacks; the end callback alone is
  // enough to follow the task.
  ASSERT_TRUE(start_download(first, {}, {}, [&ended] { ended.set_value(); }));
  EXPECT_TRUE(is_downloading(target_));
  EXPECT_FALSE(start_download(second, {}, {}, {})) << "same target: refused";
  EXPECT_FALSE(start_download(first, {}, {}, {})) << "still running: refused";
  first.token().cancel();
  ASSERT_EQ(ended.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  // Checked right after the end callback has fired, so the flag must be cleared before that
  // callback is called. The run below depends on it, since it starts on the same target at once.
  EXPECT_FALSE(is_downloading(target_));
  Outcome got = run(second);
  EXPECT_FALSE(got.error);
}

TEST_F(ModelDownload, StartReplacesTheTokenWithoutCancellingTheOldOne) {
  ModelDownloader d = downloader("/file");
  // A copy taken before the start, to compare with the token that the start puts in its place.
  rt::CancellationToken before = d.token();
  Outcome got = run(d);
  EXPECT_FALSE(got.error);
  EXPECT_FALSE(d.token() == before);
  EXPECT_FALSE(before.is_cancelled());
}

TEST(ModelFiles, LiveInTheHomeFolderAndComeFromTheBaseAddress) {
  testing::TempHome home;
  auto folder = model_dir();
  ASSERT_TRUE(folder.ok());
  EXPECT_EQ(*folder, home.path() / ".vocalith");
  {
    // The address ends with a slash, and the urls below show that the file name is joined to it
    // without doubling that slash.
    testing::ScopedEnv base(kModelBaseUrlVariable, "http://127.0.0.1:9/models/");
    auto downloaders = model_downloaders();
    ASSERT_TRUE(downloaders.ok());
    EXPECT_EQ(downloaders->model.path(), home.path() / ".vocalith" / "kokoro" / "kokoro-v1.1-zh.onnx");
    EXPECT_EQ(downloaders->model.url(), "http://127.0.0.1:9/models/kokoro-v1.1-zh.onnx");
    EXPECT_EQ(downloaders->voices.path(), home.path() / ".vocalith" / "kokoro" / "voices-v1.1-zh.bin");
    EXPECT_EQ(downloaders->voices.url(), "http://127.0.0.1:9/models/voices-v1.1-zh.bin");
  }
  {
    testing::ScopedEnv empty_home("HOME", "");
    auto from_database = model_dir();
    ASSERT_TRUE(from_database.ok()) << "the user database's home folder";
    EXPECT_EQ(from_database->filename(), ".vocalith");
    // The temporary home was only ever named by HOME, so the folder found without it has to be
    // another one.
    EXPECT_NE(*from_database, home.path() / ".vocalith");
  }
  // With the variable unset, the built-in base address is used.
  testing::ScopedEnv unset(kModelBaseUrlVariable, std::nullopt);
  EXPECT_EQ(model_downloaders()->model.url(),
            "https://github.com/thewh1teagle/kokoro-onnx/releases/download/model-files-v1.1/kokoro-v1.1-zh.onnx");
}

}  // namespace
}  // namespace scrivly
