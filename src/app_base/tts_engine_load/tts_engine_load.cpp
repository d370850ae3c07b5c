/*
 * Loads the engine in a coroutine and publishes the outcome in the slot. Two guards end it early
 * with the slot untouched; otherwise the awaited result replaces the slot's whole value, with
 * either an engine or an error.
 */
#include "app_base/tts_engine_load/tts_engine_load.h"

#include <system_error>
#include <utility>

namespace scrivly {

namespace {

bool file_exists(const std::filesystem::path& path) {
  // The error_code overload does not throw on a failed lookup; such a path counts as absent.
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

}  // namespace

rt::Awaitable<void> load_tts_engine(std::filesystem::path model_path, std::filesystem::path voices_path,
                                    TtsEngineState slot, OpenOutputStream open_output) {
  if (!file_exists(model_path) || !file_exists(voices_path)) co_return;
  if (slot.get().engine) co_return;
  auto creating = create_tts_engine(std::move(model_path), std::move(voices_path), std::move(open_output));
  Result<TTSEngine, TtsError> loaded = co_await std::move(creating);
  if (loaded.ok()) {
    // The error member stays null here, which clears the error of an earlier failed load.
    slot.set(TtsEngineSlot{std::make_shared<const TTSEngine>(std::move(loaded).value())});
  } else {
    slot.set(TtsEngineSlot{.engine = nullptr, .load_error = std::make_shared<const TtsError>(std::move(loaded).error())});
  }
}

}  // namespace scrivly
