/*
 * Pins the two texts of an error, display and debug, together with its kind, for errors built from
 * a fixed message and from the error types of other modules. A table holds one error per case and
 * a single test compares all three against the expected values.
 */
#include "vocalith/error/tts_error.h"

#include <gtest/gtest.h>

namespace scrivly {
namespace {

struct Case {
  const char* name;
  TtsError error;
  TtsErrorKind kind;
  std::string display;
  std::string debug;
};
// googletest calls this to print a parameter, which gives the case's name in place of a dump of
// its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class TtsErrorForms : public ::testing::TestWithParam<Case> {};

TEST_P(TtsErrorForms, DisplayAndDebug) {
  const Case& c = GetParam();
  EXPECT_EQ(c.error.kind(), c.kind);
  EXPECT_EQ(c.error.display(), c.display);
  EXPECT_EQ(c.error.debug(), c.debug);
}

// The two texts are built separately and can differ in more than quoting: a missing voice is
// prefixed "KokoroError" in display and "MurmeloError" in debug. Errno 2 is ENOENT, hence the
// NotFound kind and the system's message.
INSTANTIATE_TEST_SUITE_P(
    Table, TtsErrorForms,
    ::testing::Values(
        Case{"CancelledDownload", TtsError::cancel(kCancelledDownload), TtsErrorKind::Cancel, "Cancelled: download",
             "Cancel(\"download\")"},
        Case{"NoHome", TtsError::other(kNoHomeDirectoryFound), TtsErrorKind::OtherError, "No home directory found",
             "OtherError(No home directory found)"},
        Case{"DownloadFailed", TtsError::other(kDownloadFailed), TtsErrorKind::OtherError, "Download failed",
             "OtherError(Download failed)"},
        Case{"MissingVoice", TtsError(murmelo::KokoroError::voice_not_found("zf_001")), TtsErrorKind::MurmeloError,
             "KokoroError: VoiceNotFound(zf_001)", "MurmeloError(VoiceNotFound(\"zf_001\"))"},
        Case{"Io", TtsError(IoError::from_errno(2)), TtsErrorKind::IoError, "No such file or directory (os error 2)",
             "IoError(Os { code: 2, kind: NotFound, message: \"No such file or directory\" })"},
        Case{"HttpStatus", TtsError(net::HttpError::status("http://h/x", 404)), TtsErrorKind::HttpError,
             "HTTP status 404 for url (http://h/x)",
             "HttpError(HttpError { kind: Status, url: \"http://h/x\", status: 404, message: \"\" })"},
        Case{"Audio", TtsError(audio::AudioError{"no device"}), TtsErrorKind::AudioOutput, "no device",
             "AudioOutput(AudioError(\"no device\"))"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scrivly
