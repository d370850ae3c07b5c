/*
 * Lets the user pick a novel file from a scanned path. The path held in `scan_path` drives the
 * page: it starts from the route, falls back to the working directory, and is replaced when the
 * input submits another one, which makes the init hook scan again off the UI thread. The scan
 * result becomes tree nodes, and choosing one navigates to the reading page with its path. The
 * free functions above the component hold the path rules and need no UI state.
 */
#include "pages/local_novel/select_file.h"

#include <system_error>
#include <utility>
#include <variant>

#include "app_base/dialogs/shortcut_info.h"
#include "app_base/dialogs/warning_modal.h"
#include "app_base/navigation/navigation.h"
#include "app_base/navigation/paths.h"
#include "app_base/states/app_states.h"
#include "cache/history.h"
#include "components/loading/loading.h"
#include "file_list/file_tree.h"
#include "hooks/use_init_state.h"
#include "hooks/use_keys.h"
#include "platform/runtime/blocking.h"
#include "platform/text/utf8.h"

namespace scrivly {

namespace fs = std::filesystem;

bool novel_path_exists(const std::string& text) {
  std::error_code error;
  // The error-code overload reports instead of throwing, and a path whose metadata cannot be read
  // is refused just like a missing one.
  const fs::file_status status = fs::status(text, error);
  return !error && status.type() != fs::file_type::not_found;
}

Validation validate_novel_path(const std::string& text) {
  if (!novel_path_exists(text)) return {.accepted = false, .message = "路径不存在"};
  std::error_code error;
  // Only regular files are held to the extension; a folder passes with any name, since it is
  // scanned for novels.
  if (fs::is_regular_file(text, error) && !has_novel_extension(text)) {
    return {.accepted = false, .message = "文件格式不正确"};
  }
  return {.accepted = true, .message = ""};
}

std::optional<fs::path> remembered_local_path(const std::string& text) {
  std::error_code error;
  // Resolves symbolic links and relative parts, which requires the path to exist; a failure gives
  // nullopt rather than the text as typed.
  fs::path canonical = fs::canonical(text, error);
  if (error) return std::nullopt;
  return canonical;
}

std::vector<FileNode> file_tree_items(const std::optional<FileList>& scan_result) {
  if (!scan_result) return {};
  // A scan gives either a tree of nodes or a single file. The single file is made a one-node tree
  // below, so the page has one shape to draw.
  if (const auto* nodes = std::get_if<FileTreeNodes>(&*scan_result)) return *nodes;
  const std::string& path = std::get<FileListFile>(*scan_result).path;
  const std::string name = fs::path(path).filename().string();
  // The id keeps the path's exact bytes, while the label is decoded for display and may differ
  // from them. A path with an empty file name, such as one ending in a slash, is labelled with the
  // whole path.
  return {FileNode{.id = path, .label = text::decode_utf8_lossy(name.empty() ? path : name), .children = {}}};
}

KeyShortcutInfo select_file_shortcuts() {
  // Enter also chooses a file: a row of its own, without a key of its own.
  const KeyShortcutInfo choose_file{{"选择小说文件", "Enter"}};
  return file_tree_shortcuts().then(choose_file).then(search_input_shortcuts("开始输入路径"));
}

namespace {

std::string working_directory() {
  std::error_code error;
  fs::path cwd = fs::current_path(error);
  // The current directory can be unreadable, for instance after it was deleted; "." keeps the page
  // usable without throwing.
  return error ? std::string(".") : cwd.string();
}

// Takes the path by value and moves it into the work, so the blocking task owns its string and
// does not depend on the page's copy.
rt::Awaitable<Result<FileList, GeneralError>> init_select_file(std::string path) {
  // The work is a named local: g++ 12 mishandles a capturing lambda inside a co_await.
  auto work = [path = std::move(path)] { return get_file_list(path); };
  try {
    co_return co_await rt::spawn_blocking(std::move(work));
  } catch (const std::exception& failure) {
    // Exceptions from the scan become the same error type that get_file_list returns, so the page
    // handles one kind of failure.
    co_return err(GeneralError(failure.what()));
  }
}

}  // namespace

ui::Element SelectFile(ui::Hooks& hooks) {
  std::shared_ptr<const std::string> route_path = hooks.use_route_state<std::string>();
  HistoryState history = hooks.use_context<HistoryState>();
  ui::RouterHandle router = hooks.use_router();
  ui::State<std::optional<std::string>> scan_path =
      hooks.use_state(route_path ? std::optional<std::string>(*route_path) : std::nullopt);
  ui::State<bool> show_help = hooks.use_state(false);
  const std::string path = scan_path.get().value_or(working_directory());
  // The path goes in twice: captured for the scan itself, and as the dependency that makes a
  // different path start a new one.
  auto scan = use_init_state_with_deps(hooks, [path] { return init_select_file(path); }, path);
  // A new scan clears the hook's error; the page keeps the last one for the rest of the visit.
  ui::State<std::optional<GeneralError>> shown_error = hooks.use_state(std::optional<GeneralError>{});
  if (std::optional<GeneralError> latest = scan.error.get()) shown_error.set_silent(std::move(latest));

  use_keys(hooks, true, help_toggle_keys(show_help));

  // Every hook call sits above this early return, so the loading and the loaded render call the
  // same hooks in the same order. A hook added below it would break that.
  if (scan.loading.get()) return ui::component<Loading>({.tip = "搜索小说中..."});

  const bool help = show_help.get();
  const std::optional<GeneralError> scan_error = shown_error.get();
  // Without an error the text ends in "None", which is not seen because the dialog opens only when
  // there is an error.
  const std::string message = "加载失败:" + (scan_error ? "Some(" + scan_error->debug() + ")" : std::string("None"));
  // While the help is open, both the input and the tree are made inactive.
  return ui::view(
      {.width = ui::percent(100), .height = ui::percent(100)},
      ui::elements(
          ui::component<SearchInput>({.value = text::decode_utf8_lossy(path),
                                      .placeholder = "按s 开始输入小说文件夹路径",
                                      .validate = [](std::string text) { return validate_novel_path(text); },
                                      .on_submit = [scan_path, history](std::string text) mutable {
                                        // Only existence is tested here; the extension rule is
                                        // applied by `validate` alone. Returning false leaves the
                                        // history and the scanned path as they were.
                                        if (!novel_path_exists(text)) return false;
                                        history.write([&](std::optional<History>& current) {
                                          // Reads `text`, so it has to run before the move into
                                          // scan_path below. Without a loaded history nothing is
                                          // remembered, but the scan still starts. A path with no
                                          // canonical form clears the earlier one.
                                          if (current) current->local_path = remembered_local_path(text);
                                        });
                                        scan_path.set(std::move(text));
                                        return true;
                                      },
                                      .clear_on_submit = false,
                                      .clear_on_escape = false,
                                      .is_active = !help}),
          ui::component<FileTree>(
              {.items = file_tree_items(scan.value.get()),
               .empty_message = "未搜索到小说文件，请确认路径是否正确，或按s 开始输入路径",
               .top_title = widgets::Line("本地小说").aligned(widgets::Alignment::Center),
               .on_select = [router](std::string file) { navigate_with_path(router, paths::kLocalNovel, std::move(file)); },
               .is_active = !help}),
          ui::component<WarningModal>(
              {.message = message, .on_close = [] {}, .is_error = true, .open = scan_error.has_value()}),
          ui::component<ShortcutInfo>({.key_shortcut_info = select_file_shortcuts(), .open = help})));
}

}  // namespace scrivly
