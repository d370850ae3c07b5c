#pragma once
// ModelDownloadItem: a settings row that downloads one model file. It shows whether the file is
// present, a progress gauge while it downloads, the reason the last download failed, or a hint;
// Enter starts (or resumes) the download, Esc cancels it. The row counts as downloading from the
// Enter until its task has ended, so one file is never fetched twice at a time.

#include <cstdint>
#include <optional>
#include <string>

#include "hooks/key_shortcut_info.h"
#include "platform/ui/ui.h"
#include "vocalith/error/tts_error.h"
#include "vocalith/model/model_downloader.h"

namespace scrivly {

struct ModelDownloadItemProps {
  std::string title{};
  // The panel's downloader; a null handle when the model folder could not be found.
  ui::State<ModelDownloader> downloader{};
  // Why there is no downloader (shown in its place).
  std::optional<TtsError> folder_error{};
  bool is_active = false;
};

// "512 B", "1.0 KB", "1.5 MB": bytes below 1024 whole, else with one decimal in the largest
// unit up to TB.
std::string format_size(std::uint64_t bytes);

// The help rows of the item's keys: Enter starts the download, Esc cancels it.
KeyShortcutInfo model_download_shortcuts();

ui::Element ModelDownloadItem(ui::Hooks& hooks, ModelDownloadItemProps props);

}  // namespace scrivly
