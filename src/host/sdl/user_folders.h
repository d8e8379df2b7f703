#pragma once
// Where this platform keeps a user's own things: on Linux as the XDG conventions say (the
// settings in ~/.config/hexavarion, the screenshots in ~/Pictures/Hexavarion), on Windows in
// the known folders (%APPDATA%\Hexavarion, the Pictures folder's Hexavarion). None where the
// platform cannot tell (no home).
#include <filesystem>
#include <optional>
#include <string>

namespace hexavarion {

std::optional<std::filesystem::path> SettingsFolder();

// The screenshots' folder, and the one line that tells why a file that says where the
// Pictures folder is was left aside (a user-dirs.dirs that is no regular file, or too large;
// the default folder is taken then), empty when none was.
struct ScreenshotPlace {
  std::optional<std::filesystem::path> folder;
  std::string problem;
};
ScreenshotPlace ScreenshotFolder();

}  // namespace hexavarion
