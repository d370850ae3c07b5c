// The include graph of src/ against the layers, lowest first: a folder includes only from its own
// layer or below, and one page never includes another. A new folder under src/ gets its place in
// kLayers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace scrivly {
namespace {

namespace fs = std::filesystem;

// A lower rank is nearer the base; a file may include from its own rank or a smaller one.
struct Layer {
  int rank;
  std::string_view folder;  // a folder under src/, with everything below it
};

// Lowest first; folders of one rank may include each other.
constexpr Layer kLayers[] = {
    {0, "platform/base"},   {0, "platform/blob"},
    {1, "platform/text"},   {1, "platform/runtime"},
    {2, "platform/json"},   {2, "platform/jsonpath"}, {2, "platform/regex"},  {2, "platform/html"},
    {2, "platform/css"},    {2, "platform/net"},      {2, "platform/audio"},  {2, "platform/onnx"},
    {2, "platform/espeak"}, {2, "platform/segmenter"}, {2, "platform/zh_numeral"},
    {3, "platform/term"},   {3, "platform/widgets"},
    {4, "platform/ui"},
    {5, "platform/fullscreen"},
    {6, "ruvesta"},         {6, "vocalith"},          {6, "murmelo"},
    {7, "error"},
    {8, "cache"},
    {9, "theme"},           {9, "novel"},
    {10, "hooks"},
    {11, "components"},     {11, "file_list"},        {11, "app_base"},
    {12, "pages"},
    {13, "app"},
    {14, "addon"},
};

// The character after the prefix must be a slash, so "app" covers "app/home/home.h" but not
// "app_base/dialogs/warning_modal.cpp". A path shorter than the folder fails the first comparison,
// because substr stops at its end, and the index is read only when the path is longer.
bool is_under(std::string_view path, std::string_view folder) {
  return path.substr(0, folder.size()) == folder && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The layer of a path relative to src/ (the longest matching folder).
const Layer* layer_of(std::string_view path) {
  // Stays null when no folder matches, as for "services/history.h". The whole table is scanned and
  // the longest match kept, so the order of the entries does not affect the result.
  const Layer* found = nullptr;
  for (const Layer& layer : kLayers)
    if (is_under(path, layer.folder) && (!found || layer.folder.size() > found->folder.size())) found = &layer;
  return found;
}

// "pages/<name>" of a path under pages/, else empty.
std::string page_of(std::string_view path) {
  if (!is_under(path, "pages")) return {};
  // Skips the six characters of "pages/", so something must follow the folder name.
  // "pages/theme_setting/theme_setting.h" gives "pages/theme_setting"; a file directly under
  // pages/ has no further slash and counts as a page of its own.
  std::string_view rest = path.substr(6);
  return "pages/" + std::string(rest.substr(0, rest.find('/')));
}

// Why `file` (relative to src/) may not include `included` (an include path of src/), if so.
std::optional<std::string> violation(std::string_view file, std::string_view included) {
  const Layer* from = layer_of(file);
  const Layer* to = layer_of(included);
  // Both lookups must succeed before the ranks are read. A folder missing from the table is
  // reported as a violation, so a new one cannot slip through unchecked.
  if (!from) return std::string(file) + " is in no layer (give its folder a place in kLayers)";
  if (!to) return std::string(included) + " is in no layer (give its folder a place in kLayers)";
  // Equal ranks pass, so platform/text may include platform/runtime (1 and 1), while hooks
  // including pages (10 and 12) is reported.
  if (to->rank > from->rank) {
    return std::string(file) + " includes " + std::string(included) + ", which lies above it (" +
           std::string(to->folder) + " over " + std::string(from->folder) + ")";
  }
  // All pages share rank 12, so the rank check lets them through and only this one separates them.
  // A file outside pages/ has an empty page name, which lets app include any page.
  const std::string from_page = page_of(file), to_page = page_of(included);
  if (!from_page.empty() && !to_page.empty() && from_page != to_page)
    return std::string(file) + " includes " + std::string(included) + ": pages do not include each other";
  return std::nullopt;
}

// Tries the rules on made-up pairs of paths without touching the disk, so a mistake in the table
// or in violation() shows up apart from the state of the real sources.
TEST(IncludeGraph, TheRulesTable) {
  struct Case {
    const char* file;
    const char* included;
    bool allowed;
  };
  const Case cases[] = {
      {"platform/ui/hooks.h", "platform/runtime/runtime.h", true},
      {"platform/ui/hooks.h", "app_base/states/app_states.h", false},
      {"platform/widgets/text.h", "cache/history.h", false},
      {"cache/history.h", "error/app_error.h", true},
      {"cache/history.h", "services/history.h", false},  // no such layer
      {"hooks/use_theme.h", "theme/theme_config.h", true},
      {"hooks/use_theme.h", "pages/theme_setting/theme_setting.h", false},
      {"theme/theme_file.cpp", "hooks/use_theme.h", false},
      {"components/loading/loading.cpp", "components/center/center.h", true},
      {"pages/select_history/select_history.cpp", "pages/select_history/history_row.h", true},
      {"pages/select_history/select_history.cpp", "pages/theme_setting/theme_setting.h", false},
      {"pages/select_history/select_history.cpp", "app_base/states/app_states.h", true},
      {"app_base/states/app_states.h", "pages/select_history/select_history.h", false},
      {"app_base/dialogs/warning_modal.cpp", "app/layout/app_layout.h", false},
      {"app/shell/routes.cpp", "app_base/navigation/paths.h", true},
      {"platform/text/width.h", "platform/runtime/runtime.h", true},
      {"platform/runtime/runtime.h", "platform/json/json.h", false},
      {"platform/ui/hooks.h", "platform/fullscreen/fullscreen.h", false},
      {"platform/fullscreen/fullscreen.cpp", "platform/ui/tree.h", true},
      {"platform/widgets/text.h", "platform/term/event.h", true},
      {"platform/json/json.h", "platform/base/result.h", true},
      {"platform/base/result.h", "platform/text/width.h", false},
      {"app/shell/routes.cpp", "pages/theme_setting/theme_setting.h", true},
      {"app_base/dialogs/warning_modal.cpp", "app/shell/app.h", false},
      {"platform/css/selector.cpp", "platform/html/document.h", true},
      {"platform/text/width.h", "platform/json/json.h", false},
      {"platform/json/codec.h", "platform/term/event.h", false},
      {"platform/term/event.h", "platform/ui/tree.h", false},
      {"pages/theme_setting/theme_setting.cpp", "app/home/home.h", false},
      {"somewhere/new.h", "platform/ui/ui.h", false},
  };
  for (const Case& c : cases) EXPECT_EQ(!violation(c.file, c.included), c.allowed) << c.file << " -> " << c.included;
}

TEST(IncludeGraph, SourcesFollowTheLayers) {
  const char* source_dir = std::getenv("SCRIVLY_SOURCE_DIR");
  // Ends the test when the variable is unset, before the null pointer could reach fs::path.
  ASSERT_NE(source_dir, nullptr);
  const fs::path src = fs::path(source_dir) / "src";
  // Takes only includes in quotes, with optional spaces around the hash; the first group is the
  // path. Headers in angle brackets never match, nor does a line that begins with a comment sign.
  const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> violations;
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".c")) continue;
    ++files;
    // The layer functions compare with forward slashes, which generic_string() gives on every
    // platform.
    const std::string file = entry.path().lexically_relative(src).generic_string();
    std::ifstream in(entry.path());
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
      if (!std::regex_search(line, match, include_line)) continue;
      // Copied out as a string, since the match only points into `line`, which the next getline
      // overwrites.
      const std::string included = match[1];
      if (!fs::exists(src / included)) continue;  // a library's header
      if (auto why = violation(file, included)) violations.push_back(*why);
    }
  }
  // The directory iterator gives no fixed order, so sorting keeps the report the same from run to
  // run.
  std::sort(violations.begin(), violations.end());
  // Guards against a wrong or nearly empty source folder, which would otherwise pass with no
  // violations found.
  EXPECT_GT(files, 100u);
  std::string report;
  // All broken includes are gathered into one report, so a single run shows the whole list.
  for (const auto& v : violations) report += "  " + v + "\n";
  EXPECT_TRUE(violations.empty()) << violations.size() << " includes break the layers:\n" << report;
}

}  // namespace
}  // namespace scrivly
