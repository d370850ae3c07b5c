/*
 * Shows one model file's state and runs its download from the keyboard. Each render asks the file
 * system whether the target exists, then picks the first case that fits: folder error, present,
 * downloading, last failure, not started. Enter hands the downloader callbacks that write
 * progress, failure and end into state cells, and later renders read those cells. Esc cancels
 * through the downloader's token, while the downloading flag waits for the end callback.
 */
#include "pages/read_novel/tts/model_download_item.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "hooks/use_keys.h"
#include "hooks/use_theme.h"
#include "pages/read_novel/tts/setting_panel.h"
#include "platform/widgets/gauge.h"

namespace scrivly {

namespace {

using Kind = term::KeyCode::Kind;

// The total starts at 1, not 0, so that the gauge is empty before the first progress report; a
// zero total would draw it full.
struct Progress {
  std::uint64_t downloaded = 0;
  std::uint64_t total = 1;
  friend bool operator==(const Progress&, const Progress&) = default;
};

bool file_exists(const std::filesystem::path& path) {
  std::error_code ignored;
  // The error_code overload does not throw: a path that cannot be queried counts as absent.
  return std::filesystem::exists(path, ignored);
}

ui::Element one_line(std::string line) {
  return ui::text({.text = widgets::Text(widgets::Line(std::move(line)))});
}

ui::Element progress_gauge(Progress progress, const widgets::Style& style) {
  // A total below the bytes counted (or none at all) shows as full; the gauge clamps the ratio.
  const double ratio = progress.total == 0 ? 1.0
                                           : static_cast<double>(progress.downloaded) / static_cast<double>(progress.total);
  widgets::Gauge gauge;
  // With 512 of 2048 bytes the ratio is 0.25 and the label reads "512 B/2.0 KB".
  gauge.ratio(ratio)
      .gauge_style(style)
      .label(widgets::Span(format_size(progress.downloaded) + "/" + format_size(progress.total)));
  return ui::widget(std::move(gauge), {.width = ui::percent(100), .height = ui::cells(1)});
}

KeyTable download_keys(ui::MoveFunction<void()> start, ui::MoveFunction<void()> cancel) {
  return KeyTable()
      .on({Key::named(Kind::Enter)}, "确认/开始下载", "Enter", std::move(start))
      .on({Key::named(Kind::Esc)}, "取消下载", "Esc", std::move(cancel));
}

}  // namespace

// Empty handlers are enough, since just the table's help rows are read.
KeyShortcutInfo model_download_shortcuts() { return download_keys({}, {}).shortcuts(); }

// For example 1572864 bytes start as 1536.0 KB, reach the 2^20 limit, and come out as "1.5 MB".
std::string format_size(std::uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " B";
  static constexpr std::array<const char*, 4> units = {"KB", "MB", "GB", "TB"};
  std::size_t rank = 0;
  double scaled = static_cast<double>(bytes) / 1024.0;
  // The limits are 2^20, 2^30 and 2^40 for ranks 0, 1 and 2. The rank test comes first and keeps
  // both the index and the shift in range, so sizes past TB stay in TB.
  while (rank + 1 < units.size() && bytes >= (std::uint64_t{1} << (10 * (rank + 2)))) {
    ++rank;
    scaled /= 1024.0;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.1f %s", scaled, units[rank]);
  return text;
}

ui::Element ModelDownloadItem(ui::Hooks& hooks, ModelDownloadItemProps props) {
  const ThemeConfig theme = use_theme(hooks);
  ui::State<bool> is_downloading = hooks.use_state(false);
  ui::State<Progress> progress = hooks.use_state(Progress{});
  ui::State<std::optional<TtsError>> download_error = hooks.use_state(std::optional<TtsError>{});

  ui::State<ModelDownloader> downloader = props.downloader;
  // A null downloader handle must not be read; it gives an empty path, and the row then counts as
  // not present.
  const std::filesystem::path target =
      downloader ? downloader.read([](const ModelDownloader& d) { return d.path(); }) : std::filesystem::path();
  const bool present = downloader && file_exists(target);

  // Only asks for the cancellation. The row leaves the downloading state when the task reports its
  // end.
  auto cancel = [downloader] { downloader.read([](const ModelDownloader& d) { d.token().cancel(); }); };
  auto start = [=]() mutable {
    // `present` is the value of the render that made this handler, while is_downloading is read
    // through its cell at the key press.
    if (present || is_downloading.get()) return;
    // Raised before the start, so that an end reported early is not overwritten by a late true.
    is_downloading.set(true);
    bool started = false;
    downloader.write_silent([&](ModelDownloader& d) {
      started = start_download(
          d, [progress](std::uint64_t done, std::uint64_t total) mutable { progress.set({done, total}); },
          [download_error](TtsError error) mutable { download_error.set(std::move(error)); },
          [is_downloading]() mutable { is_downloading.set(false); });
    });
    // Another task of this process is fetching the file already.
    if (!started) is_downloading.set(false);
  };
  // Without a downloader the keys are off, which is why the handlers use the handle unchecked.
  use_keys(hooks, props.is_active && static_cast<bool>(downloader), download_keys(std::move(start), std::move(cancel)));

  std::string title = props.title;
  ui::Element content;
  // The order matters: a running download is tested before the stored error, so a retry shows its
  // gauge instead of the previous failure.
  if (props.folder_error) {
    title += " - 未下载";
    content = one_line(props.folder_error->display());
  } else if (present) {
    title += " - 已下载";
    content = one_line("文件地址: " + target.string());
  } else if (is_downloading.get()) {
    title += " - 下载中";
    content = progress_gauge(progress.get(), theme.highlight);
  } else if (std::optional<TtsError> error = download_error.get()) {
    title += " - 未下载";
    content = one_line(error->display() + ", 下载失败, 按Enter重新开始下载");
  } else {
    title += " - 未下载";
    content = one_line("未下载, 按Enter开始下载");
  }
  return ui::component<SettingPanel>(
      {.title = std::move(title), .children = ui::elements(std::move(content)), .is_active = props.is_active});
}

}  // namespace scrivly
