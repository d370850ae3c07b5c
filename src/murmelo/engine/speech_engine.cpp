/*
 * Loads the voice table and the model session away from the caller's task, then serves synthesis
 * from both. create works in sequence, and the first step that fails ends it with that step's
 * error. synthesize only finds the voice's pack and hands it, with the model lock, to synth for
 * the actual work.
 */
#include "murmelo/engine/speech_engine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "murmelo/voices/voices_file.h"
#include "platform/onnx/session.h"
#include "platform/runtime/blocking.h"

namespace scrivly::murmelo {

namespace {

Result<std::string, IoError> read_bytes(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return err(IoError::last_os_error());
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before it returned data; nothing is lost by trying again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Captured before the close, which may overwrite errno.
      IoError error = IoError::last_os_error();
      ::close(fd);
      return err(std::move(error));
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

}  // namespace

rt::Awaitable<Result<SpeechEngine, KokoroError>> SpeechEngine::create(std::filesystem::path model_path,
                                                                      std::filesystem::path voices_path) {
  // Reading, decoding and opening the session can each take long or block: none of it runs on
  // the caller's task.
  auto loading = rt::spawn_blocking([model_path = std::move(model_path),
                                     voices_path = std::move(voices_path)]() -> Result<SpeechEngine, KokoroError> {
    // The voices come first, so an unreadable or malformed voices file fails before the model is
    // opened.
    Result<std::string, IoError> bytes = read_bytes(voices_path);
    if (!bytes) return err(KokoroError(std::move(bytes).error()));
    Result<VoiceTable, VoicesDecodeError> table = decode_voices(*bytes);
    if (!table) return err(KokoroError(std::move(table).error()));
    Result<std::unique_ptr<onnx::Session>, onnx::Error> session = onnx::Session::open(model_path);
    if (!session) return err(KokoroError(OrtFault{session.error().code, session.error().message}));
    return SpeechEngine(std::make_shared<ModelLock>(std::move(*session)),
                        std::make_shared<const VoiceTable>(std::move(*table)));
  });
  co_return co_await std::move(loading);
}

rt::Awaitable<Result<Samples, KokoroError>> SpeechEngine::synthesize(std::string text, Voice voice) const {
  const std::string id(voice_name(voice));
  auto found = voices_->find(id);
  if (found == voices_->end()) co_return err(KokoroError::voice_not_found(id));
  // Points at one pack but shares ownership of the whole table, so the pack stays valid without a
  // copy even if the engine goes away during the run.
  std::shared_ptr<const VoicePack> pack(voices_, &found->second);
  // synth receives the model as a weak pointer and takes ownership only after the text front end
  // has finished; if the last owner is gone by then, it returns ModelReleased.
  auto work = synth(model_, std::move(text), std::move(pack), voice);  // named: see runtime.h
  co_return co_await std::move(work);
}

}  // namespace scrivly::murmelo
