#pragma once
// The user's home directory: HOME when set and not empty, else the user database's entry for the
// current user; nullopt when neither gives one.

#include <filesystem>
#include <optional>

namespace scrivly {

std::optional<std::filesystem::path> find_home_dir();

}  // namespace scrivly
