// A user's folders as Windows knows them: the roaming application data (%APPDATA%) and the
// Pictures folder, wherever the user moved them.
#include "host/sdl/user_folders.h"

#include <shlobj.h>

namespace hexavarion {
namespace {

std::optional<std::filesystem::path> KnownFolder(const KNOWNFOLDERID& id) {
  PWSTR path = nullptr;
  const HRESULT result = SHGetKnownFolderPath(id, 0, nullptr, &path);
  std::optional<std::filesystem::path> folder;
  if (SUCCEEDED(result) && path) folder = std::filesystem::path(path);
  CoTaskMemFree(path);
  return folder;
}

}  // namespace

std::optional<std::filesystem::path> SettingsFolder() {
  const std::optional<std::filesystem::path> folder = KnownFolder(FOLDERID_RoamingAppData);
  if (!folder) return std::nullopt;
  return *folder / "Hexavarion";
}

ScreenshotPlace ScreenshotFolder() {
  const std::optional<std::filesystem::path> folder = KnownFolder(FOLDERID_Pictures);
  if (!folder) return {};
  return {*folder / "Hexavarion", {}};
}

}  // namespace hexavarion
