#pragma once
// The temporary files of the state-file writer. One is named after its target, the marker and the
// id of the process that made it: "history.json.scrivly-tmp-<pid>-XXXXXX" beside the file it is to
// replace. A process killed in the middle of a save leaves one behind; the next start removes
// those whose process is gone (a live writer's file is never touched).

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/unique_fd.h"

namespace scrivly {

// A new temporary file (mode 0600) beside `target`, removed again unless keep() is called after
// it was renamed into place. Check valid(): errno tells why the creation failed.
class StateTemporaryFile {
 public:
  explicit StateTemporaryFile(const std::filesystem::path& target);
  StateTemporaryFile(const StateTemporaryFile&) = delete;
  StateTemporaryFile& operator=(const StateTemporaryFile&) = delete;
  ~StateTemporaryFile();

  bool valid() const { return static_cast<bool>(fd_); }
  UniqueFd& fd() { return fd_; }
  const std::string& path() const { return path_; }
  void keep() { kept_ = true; }

 private:
  std::string path_;
  UniqueFd fd_;
  bool created_ = false;
  bool kept_ = false;
};

// True for a temporary file's name whose writing process no longer exists.
bool is_stale_state_temporary(std::string_view file_name);

// Removes the stale temporary files in `dir`, and beside the file each symbolic link in `dir`
// resolves to (not beside a folder a link names). Errors are ignored: a file that cannot be
// removed stays.
void remove_stale_state_temporaries_in(const std::filesystem::path& dir);

// The same for the data directory and each folder in it, a link to a folder not followed; nothing
// when there is no data directory.
void remove_stale_state_temporaries();

}  // namespace scrivly
