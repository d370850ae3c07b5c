/*
 * Looks up the home directory, asking the user database only when the environment gives nothing
 * usable.
 */
#include "platform/base/home_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace scrivly {

namespace {

std::optional<std::string> home_from_user_database() {
  long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when it has no suggestion; 512 bytes is then the first try.
  std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 512);
  passwd entry{};
  passwd* found = nullptr;
  while (true) {
    int rc = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
    // The buffer doubles while the entry does not fit. Once it has reached 1 MiB, ERANGE counts as
    // failure.
    if (rc == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (rc != 0 || found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] == '\0') return std::nullopt;
    // Copied, because pw_dir points into the local buffer.
    return std::string(found->pw_dir);
  }
}

}  // namespace

std::optional<std::filesystem::path> find_home_dir() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::filesystem::path(home);
  if (auto from_database = home_from_user_database()) return std::filesystem::path(*from_database);
  return std::nullopt;
}

}  // namespace scrivly
