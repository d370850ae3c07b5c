/*
 * Ties a scratch directory and an environment variable to object lifetimes, so that leaving a
 * test's scope undoes both. Nested overrides unwind in reverse order.
 */
#pragma once
// A temporary folder set as HOME for the length of a test; the old HOME comes back afterwards.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace scrivly::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "scrivly-test-XXXXXX").string();
    // mkdtemp fills in the X's in place. On failure the path stays empty and the destructor
    // removes nothing.
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied at once, because setenv may invalidate the pointer from getenv.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Not copied, so the name must outlive this object; a literal does.
  const char* name_;
  std::optional<std::string> old_;
};

// A temporary HOME.
class TempHome {
 public:
  TempHome() : env_("HOME", dir_.path().string()) {}
  const std::filesystem::path& path() const { return dir_.path(); }
  std::filesystem::path data() const { return dir_.path() / ".novel"; }

 private:
  // Must stay before env_, whose initialiser reads its path.
  TempDir dir_;
  ScopedEnv env_;
};

}  // namespace scrivly::testing
