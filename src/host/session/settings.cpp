#include "host/session/settings.h"

#include <charconv>
#include <system_error>

#include "host/session/file_system.h"
#include "host/session/text_lines.h"
#include "host/session/whole_files.h"
#include "machine/files.h"

namespace hexavarion {
namespace {

constexpr std::string_view kFullscreen = "fullscreen";
constexpr std::string_view kWindowSize = "window-size";
constexpr std::string_view kWindowPlace = "window-place";
constexpr std::string_view kColourMarks = "colour-marks";

// A window's place is on some display of a desktop, however many there are side by side.
constexpr int kFarthestPlace = 1 << 20;

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::optional<bool> ParseYesNo(std::string_view text) {
  if (text == "yes") return true;
  if (text == "no") return false;
  return std::nullopt;
}

std::optional<int> ParseCoordinate(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (value < -kFarthestPlace || value > kFarthestPlace) return std::nullopt;
  return value;
}

// "X,Y".
std::optional<WindowPlace> ParsePlace(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<int> x = ParseCoordinate(text.substr(0, comma));
  const std::optional<int> y = ParseCoordinate(text.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return WindowPlace{*x, *y};
}

std::string YesNo(bool value) { return value ? "yes" : "no"; }

}  // namespace

std::string SettingsText(const Settings& settings, std::string_view line_end) {
  const std::string end(line_end);
  std::string text = "# Hexavarion's settings, written as the game ends and read as it starts." + end;
  if (settings.fullscreen) text += std::string(kFullscreen) + "=" + YesNo(*settings.fullscreen) + end;
  if (settings.window_size) {
    text += std::string(kWindowSize) + "=" + std::to_string(settings.window_size->width) + "x" +
            std::to_string(settings.window_size->height) + end;
  }
  if (settings.window_place) {
    text += std::string(kWindowPlace) + "=" + std::to_string(settings.window_place->x) + "," +
            std::to_string(settings.window_place->y) + end;
  }
  if (settings.colour_marks) text += std::string(kColourMarks) + "=" + YesNo(*settings.colour_marks) + end;
  return text;
}

std::optional<Settings> ParseSettings(std::string_view text, std::string& error) {
  Settings settings;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::string_view line = Trimmed(TakeLine(text));
    if (line.empty() || line.front() == '#') continue;
    auto fail = [&](const std::string& what) -> std::optional<Settings> {
      error = "line " + std::to_string(number) + ": " + what;
      return std::nullopt;
    };
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return fail(std::string(1, '\'').append(ShownText(line)).append("' is not name=value"));
    const std::string_view name = Trimmed(line.substr(0, equals));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    const auto bad_value = [&]() { return fail("bad value '" + ShownText(value) + "' for " + std::string(name)); };
    if (name == kFullscreen || name == kColourMarks) {
      const std::optional<bool> yes = ParseYesNo(value);
      if (!yes) return bad_value();
      (name == kFullscreen ? settings.fullscreen : settings.colour_marks) = yes;
    } else if (name == kWindowSize) {
      settings.window_size = ParseWindowSize(value);
      if (!settings.window_size) return bad_value();
    } else if (name == kWindowPlace) {
      settings.window_place = ParsePlace(value);
      if (!settings.window_place) return bad_value();
    }
  }
  return settings;
}

ReadSettings ReadSettingsFile(const std::filesystem::path& file) {
  const SmallFile read = ReadSmallFile(file);
  const std::string left_aside = "; the game starts without the kept settings";
  if (!read.problem.empty()) return {{}, "the settings file " + ShownPath(file) + " " + read.problem + left_aside};
  std::string what;
  const std::optional<Settings> settings = ParseSettings(read.text, what);
  if (!settings) return {{}, "the settings file " + ShownPath(file) + " is not understood (" + what + ")" + left_aside};
  return {*settings, {}};
}

std::optional<std::string> WriteSettingsFile(const std::filesystem::path& file, const Settings& settings) {
  const auto failed = [&](const std::string& why) -> std::optional<std::string> {
    return "the settings cannot be written to " + ShownPath(file) + ": " + why;
  };
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return failed(error.message());
  if (const std::string why = ReplaceFile(file, SettingsText(settings, TextLineEnd())); !why.empty()) return failed(why);
  return std::nullopt;
}

StartingSettings Merge(const Options& options, const Settings& kept) {
  StartingSettings start;
  start.window.fullscreen = options.fullscreen.value_or(kept.fullscreen.value_or(false));
  start.window.size = options.window_size ? options.window_size : kept.window_size;
  start.window.place = kept.window_place;
  start.colour_marks = options.colour_marks.value_or(kept.colour_marks.value_or(false));
  return start;
}

}  // namespace hexavarion
