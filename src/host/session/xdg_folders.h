#pragma once
// Where a desktop that follows the XDG conventions keeps a user's settings and pictures.
#include <filesystem>
#include <optional>
#include <string_view>

#include "host/session/dos_environment.h"

namespace hexavarion {

// The settings folder: hexavarion/ in $XDG_CONFIG_HOME, or in ~/.config when that is unset or
// not an absolute path; none without a home either.
std::optional<std::filesystem::path> XdgSettingsFolder(const EnvironmentLookup& environment);

// The folder screenshots go to: Hexavarion/ in the Pictures folder, which is
// $XDG_PICTURES_DIR, else what `user_dirs` (the text of the user's user-dirs.dirs, in
// $XDG_CONFIG_HOME or ~/.config) says of it, else ~/Pictures; none without a home.
std::optional<std::filesystem::path> XdgPicturesFolder(const EnvironmentLookup& environment, std::string_view user_dirs);

// Where user-dirs.dirs is: $XDG_CONFIG_HOME, or ~/.config; none without a home.
std::optional<std::filesystem::path> XdgUserDirsFile(const EnvironmentLookup& environment);

}  // namespace hexavarion
