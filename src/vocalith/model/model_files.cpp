/*
 * Builds the model's local paths and its download address; the paths are only joined, with no
 * check that they exist.
 */
#include "vocalith/model/model_files.h"

#include <cstdlib>
#include <optional>

#include "platform/base/home_dir.h"

namespace scrivly {

Result<std::filesystem::path, TtsError> model_dir() {
  std::optional<std::filesystem::path> home = find_home_dir();
  if (!home) return err(TtsError::other(kNoHomeDirectoryFound));
  return *home / ".vocalith";
}

std::filesystem::path model_file_path(const std::filesystem::path& model_folder) {
  return model_folder / "kokoro" / kModelFileName;
}

std::filesystem::path voices_file_path(const std::filesystem::path& model_folder) {
  return model_folder / "kokoro" / kVoicesFileName;
}

std::string model_base_url() {
  const char* configured = std::getenv(kModelBaseUrlVariable);
  // An empty variable counts as unset. The value is read anew on each call, so a change applies to
  // the next downloaders made.
  if (configured != nullptr && configured[0] != '\0') return configured;
  return SCRIVLY_MODEL_BASE_URL;
}

}  // namespace scrivly
