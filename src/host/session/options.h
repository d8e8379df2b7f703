#pragma once
// The command line: GNU-style long options, parsed into what main and the host need.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hexavarion {

// A window's inner size in pixels.
struct WindowSize {
  int width = 960;
  int height = 720;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// A window's place on the desktop: its top-left corner, as the window system gives it.
struct WindowPlace {
  int x = 0;
  int y = 0;
  friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// How the window opens. The size is the window's (at least SdlVideo's minimum), none for
// the default; the place none for the middle of the display (and a place where no display is,
// a display since unplugged, is not taken); full screen covers the display, the picture
// letterboxed in it.
struct WindowSettings {
  std::optional<WindowSize> size;
  std::optional<WindowPlace> place{};
  bool fullscreen = false;
  friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

struct Options {
  bool help = false;
  bool version = false;
  // What the command line says of the window, none where it says nothing: its size
  // (--window-size) and whether it starts full screen (--fullscreen, --window; the later of
  // the two wins).
  std::optional<WindowSize> window_size;
  std::optional<bool> fullscreen;
  // --colour-marks, --no-colour-marks: each colour's mark on its pegs and the pins' shapes;
  // none where the command line says nothing.
  std::optional<bool> colour_marks;
  // --no-settings: the kept settings are neither read nor written.
  bool settings = true;
  bool audio = true;  // --no-audio opens no audio device
  std::optional<std::filesystem::path> data_dir;  // searched before every other folder
  std::optional<std::filesystem::path> record;    // the session's input written here
  std::optional<std::filesystem::path> replay;    // the input taken from here instead
  friend bool operator==(const Options&, const Options&) = default;
};

// What parsing gives: the options, or the one line that names what was wrong.
struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line was good
};

// Parses the arguments after the program's name. Options take their value as --name=VALUE
// or as the next argument; a unique prefix of a long name stands for it, as getopt_long
// allows; "--" ends the options. The program takes no other arguments. A --data-dir that
// is not a folder whose files can be read is a bad value.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

// "WxH", each from 1 to 16384, as --window-size takes it; nothing when it is not that.
std::optional<WindowSize> ParseWindowSize(std::string_view text);

// The usage text --help prints (and an error prints after its line), ending in a newline.
std::string Usage();

// "hexavarion VERSION", for --version.
std::string VersionText();

}  // namespace hexavarion
