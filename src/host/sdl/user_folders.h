#pragma once
// Where this platform keeps a user's own things: on Linux as the XDG conventions say (the
// settings in ~/.config/hexavarion, the screenshots in ~/Pictures/Hexavarion), on Windows in
// the known folders (%APPDATA%\Hexavarion, the Pictures folder's Hexavarion). None where the
// platform cannot tell (no home).
#include <filesystem>
#include <optional>

namespace hexavarion {

std::optional<std::filesystem::path> SettingsFolder();
std::optional<std::filesystem::path> ScreenshotFolder();

}  // namespace hexavarion
