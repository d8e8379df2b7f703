#pragma once
// The settings kept from one run to the next: full screen or a window, the window's size and
// place, the colour marks. A small text file of "name=value" lines in the user's settings
// folder, read as the program starts and written whole as it ends. The game's own state
// (SOUND, PLAYERS) is not kept: it starts as it always did.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "host/session/options.h"

namespace hexavarion {

// What the file holds; none where it says nothing.
struct Settings {
  std::optional<bool> fullscreen;
  std::optional<WindowSize> window_size;
  std::optional<WindowPlace> window_place;
  std::optional<bool> colour_marks;
  friend bool operator==(const Settings&, const Settings&) = default;
};

inline constexpr std::string_view kSettingsFileName = "settings.conf";

// The file's text: a comment line, then one line a setting that has a value, each ended by
// `line_end` (the platform's: CR LF on Windows, as its editors expect).
std::string SettingsText(const Settings& settings, std::string_view line_end = "\n");

// Reads a file's text, its lines ended by LF or CR LF. Blank lines and lines beginning with
// '#' are skipped, and so are names this version does not know (a later version's). Nothing,
// with `error` as "line N: what is wrong" (the line's text shown escaped and cut), when a line
// is not "name=value" or a value is not what its name takes.
std::optional<Settings> ParseSettings(std::string_view text, std::string& error);

// The settings of a file, and the one line that tells why the file was left aside (empty when
// it was read, or when there is none yet): not a regular file (a named pipe, a device),
// larger than a settings file can be (kSmallFileBytes), unreadable, or not understood.
struct ReadSettings {
  Settings settings;
  std::string problem;
};
ReadSettings ReadSettingsFile(const std::filesystem::path& file);

// Writes the file whole (ReplaceFile), its lines ended as the platform's text files end
// them: its folder made if need be; through a symlink its target; with the file's mode;
// on the disk before it replaces the old one, so that a run that ends half way, or a power
// cut, leaves the old file or the new, never a part. Gives the one line that tells why it was
// not written, or nothing.
std::optional<std::string> WriteSettingsFile(const std::filesystem::path& file, const Settings& settings);

// What a run starts with: the command line's word where it says one, the kept settings'
// elsewhere, the defaults where neither says anything.
struct StartingSettings {
  WindowSettings window;
  bool colour_marks = false;
};
StartingSettings Merge(const Options& options, const Settings& kept);

}  // namespace hexavarion
