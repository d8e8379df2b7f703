#include "host/session/options.h"

#include <array>
#include <charconv>
#include <system_error>

#include "host/session/version.h"
#include "machine/files.h"

namespace hexavarion {
namespace {

enum class Takes { Nothing, Value };

struct OptionName {
  std::string_view name;
  Takes takes;
  std::string_view value_name;
  std::string_view help;
};

constexpr std::array kOptions{
    OptionName{"help", Takes::Nothing, "", "show this help and end"},
    OptionName{"version", Takes::Nothing, "", "show the version and end"},
    OptionName{"fullscreen", Takes::Nothing, "", "start on the full screen (Alt+Enter switches)"},
    OptionName{"window", Takes::Nothing, "", "start in a window (the default)"},
    OptionName{"window-size", Takes::Value, "WxH", "the window's inner size in pixels (default 960x720 times the display's scale)"},
    OptionName{"colour-marks", Takes::Nothing, "", "mark each colour's pegs with its numeral, the pins with shapes"},
    OptionName{"no-colour-marks", Takes::Nothing, "", "the colours without marks (the default)"},
    OptionName{"no-settings", Takes::Nothing, "", "neither read nor write the kept settings"},
    OptionName{"no-audio", Takes::Nothing, "", "open no audio device; the game keeps its time"},
    OptionName{"data-dir", Takes::Value, "DIR", "look for the data files in DIR first"},
    OptionName{"record", Takes::Value, "FILE", "write the session's input to FILE"},
    OptionName{"replay", Takes::Value, "FILE", "play the session recorded in FILE back"},
};

// "WxH", each from 1 to 16384.
std::optional<std::pair<int, int>> ParseSize(std::string_view text) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  auto number = [](std::string_view digits) -> std::optional<int> {
    int value = 0;
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    if (value < 1 || value > 16384) return std::nullopt;
    return value;
  };
  const std::optional<int> width = number(text.substr(0, x));
  const std::optional<int> height = number(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return std::pair{*width, *height};
}

// Why `path` is not a folder whose files can be read; empty when it is one.
std::string FolderProblem(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return "there is no such folder";
  if (error) return "the folder cannot be read (" + error.message() + ")";
  if (!std::filesystem::is_directory(status)) return "it is not a folder";
  std::filesystem::directory_iterator listing(path, error);
  if (error) return "the folder cannot be read (" + error.message() + ")";
  return {};
}

// The option a name (or a unique prefix of one) stands for; the error when none or several.
const OptionName* Lookup(std::string_view name, std::string& error) {
  const OptionName* found = nullptr;
  int prefixed = 0;
  for (const OptionName& option : kOptions) {
    if (option.name == name) return &option;
    if (option.name.starts_with(name)) {
      found = &option;
      ++prefixed;
    }
  }
  if (prefixed == 1) return found;
  error = prefixed == 0 ? "unknown option '--" + ShownText(name) + "'"
                        : "option '--" + ShownText(name) + "' is ambiguous";
  return nullptr;
}

// Sets what one option means; the error when its value is bad.
std::string Apply(const OptionName& option, const std::string& value, Options& options) {
  const std::string_view name = option.name;
  if (option.takes == Takes::Value && value.empty()) {
    return "option '--" + std::string(name) + "' needs a value that is not empty";
  }
  if (name == "help") {
    options.help = true;
  } else if (name == "version") {
    options.version = true;
  } else if (name == "fullscreen") {
    options.fullscreen = true;
  } else if (name == "window") {
    options.fullscreen = false;
  } else if (name == "window-size") {
    options.window_size = ParseWindowSize(value);
    if (!options.window_size) {
      return "bad value '" + ShownText(value) + "' for '--window-size': give WIDTHxHEIGHT, such as 1280x960";
    }
  } else if (name == "colour-marks") {
    options.colour_marks = true;
  } else if (name == "no-colour-marks") {
    options.colour_marks = false;
  } else if (name == "no-settings") {
    options.settings = false;
  } else if (name == "no-audio") {
    options.audio = false;
  } else if (name == "data-dir") {
    // A typo here would otherwise pass unnoticed, the files found in another folder.
    const std::string problem = FolderProblem(PathFromText(value));
    if (!problem.empty()) return "bad value '" + ShownText(value) + "' for '--data-dir': " + problem;
    options.data_dir = PathFromText(value);
  } else if (name == "record") {
    options.record = PathFromText(value);
  } else if (name == "replay") {
    options.replay = PathFromText(value);
  }
  return {};
}

}  // namespace

std::optional<WindowSize> ParseWindowSize(std::string_view text) {
  const std::optional<std::pair<int, int>> size = ParseSize(text);
  if (!size) return std::nullopt;
  return WindowSize{size->first, size->second};
}

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--") {
      if (i + 1 < arguments.size()) parsed.error = "unexpected argument '" + ShownText(arguments[i + 1]) + "'";
      break;
    }
    if (!argument.starts_with("--") ) {
      parsed.error = argument.starts_with("-") && argument.size() > 1
                         ? "unknown option '" + ShownText(argument) + "'"
                         : "unexpected argument '" + ShownText(argument) + "'";
      break;
    }
    const size_t equals = argument.find('=');
    const std::string_view name = std::string_view(argument).substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const OptionName* option = Lookup(name, parsed.error);
    if (!option) break;
    std::string value;
    if (equals != std::string::npos) {
      if (option->takes == Takes::Nothing) {
        parsed.error = "option '--" + std::string(option->name) + "' takes no value";
        break;
      }
      value = argument.substr(equals + 1);
    } else if (option->takes == Takes::Value) {
      if (i + 1 >= arguments.size()) {
        parsed.error = "option '--" + std::string(option->name) + "' needs a value";
        break;
      }
      value = arguments[++i];
    }
    parsed.error = Apply(*option, value, parsed.options);
    if (!parsed.error.empty()) break;
  }
  if (parsed.error.empty() && parsed.options.record && parsed.options.replay) {
    parsed.error = "'--record' and '--replay' cannot be used together";
  }
  return parsed;
}

std::string Usage() {
  std::string usage =
      "Usage: hexavarion [OPTION]...\n"
      "A code-breaking board game: find the hidden code of four colours in eight guesses.\n"
      "\n";
  for (const OptionName& option : kOptions) {
    std::string left = "  --";
    left += option.name;
    if (option.takes == Takes::Value) {
      left += '=';
      left += option.value_name;
    }
    left.resize(std::max<size_t>(left.size() + 2, 24), ' ');
    usage += left + std::string(option.help) + "\n";
  }
  // Said alike on every platform (the README each platform's players get tells the folders).
  usage +=
      "\n"
      "The data files are looked for in --data-dir, the current directory, the folder the\n"
      "environment's HEXAVARION_DATA names, beside the program and where it was installed.\n"
      "BLASTER in the environment, when set, replaces the sound card's setting \"" "A220 I5 D1 T4" "\".\n"
      "Kept for the next run: full screen or a window, the window's size and place, the colour\n"
      "marks (the README says where). F12 saves the picture in the Pictures folder.\n";
  return usage;
}

std::string VersionText() { return std::string("hexavarion ") + kVersion + "\n"; }

}  // namespace hexavarion
