#include "host/session/xdg_folders.h"

#include <algorithm>
#include <string>

#include "host/session/text_lines.h"

namespace hexavarion {
namespace {

std::optional<std::filesystem::path> Home(const EnvironmentLookup& environment) {
  const std::optional<std::string> home = environment("HOME");
  if (!home || home->empty()) return std::nullopt;
  return std::filesystem::path(*home);
}

// An absolute folder a variable names; the XDG conventions say a relative one is to be ignored.
std::optional<std::filesystem::path> AbsoluteFolder(const EnvironmentLookup& environment, std::string_view name) {
  const std::optional<std::string> value = environment(name);
  if (!value || value->empty()) return std::nullopt;
  std::filesystem::path folder(*value);
  if (!folder.is_absolute()) return std::nullopt;
  return folder;
}

std::optional<std::filesystem::path> ConfigHome(const EnvironmentLookup& environment) {
  if (std::optional<std::filesystem::path> folder = AbsoluteFolder(environment, "XDG_CONFIG_HOME")) return folder;
  if (std::optional<std::filesystem::path> home = Home(environment)) return *home / ".config";
  return std::nullopt;
}

// XDG_PICTURES_DIR as user-dirs.dirs sets it: a line XDG_PICTURES_DIR="$HOME/Pictures" or
// XDG_PICTURES_DIR="/absolute/path", as xdg-user-dirs-update writes it.
std::optional<std::filesystem::path> PicturesInUserDirs(std::string_view text, const std::filesystem::path& home) {
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
  std::optional<std::filesystem::path> found;
  while (!text.empty()) {
    std::string_view line = TakeLine(text);
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    if (!line.starts_with(kKey) || !line.ends_with('"')) continue;
    std::string_view value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
    if (value == "$HOME") {
      found = home;
    } else if (value.starts_with("$HOME/")) {
      found = home / std::string(value.substr(6));
    } else if (value.starts_with('/')) {
      found = std::filesystem::path(std::string(value));
    }
  }
  return found;
}

}  // namespace

std::optional<std::filesystem::path> XdgSettingsFolder(const EnvironmentLookup& environment) {
  const std::optional<std::filesystem::path> config = ConfigHome(environment);
  if (!config) return std::nullopt;
  return *config / "hexavarion";
}

std::optional<std::filesystem::path> XdgUserDirsFile(const EnvironmentLookup& environment) {
  const std::optional<std::filesystem::path> config = ConfigHome(environment);
  if (!config) return std::nullopt;
  return *config / "user-dirs.dirs";
}

std::optional<std::filesystem::path> XdgPicturesFolder(const EnvironmentLookup& environment, std::string_view user_dirs) {
  if (std::optional<std::filesystem::path> pictures = AbsoluteFolder(environment, "XDG_PICTURES_DIR")) {
    return *pictures / "Hexavarion";
  }
  const std::optional<std::filesystem::path> home = Home(environment);
  if (!home) return std::nullopt;
  if (std::optional<std::filesystem::path> pictures = PicturesInUserDirs(user_dirs, *home)) return *pictures / "Hexavarion";
  return *home / "Pictures" / "Hexavarion";
}

}  // namespace hexavarion
