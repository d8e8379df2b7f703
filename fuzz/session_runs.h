#pragma once
// One input through one of the session's readers: a recording, read and then replayed on a
// fresh machine under a scripted host, and a command line. Each run says what went wrong, or
// nothing when the reader behaved. The fuzz targets abort on a complaint; the regression test
// replays the kept inputs through the same runs.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "host/script/script_host.h"
#include "host/session/options.h"
#include "host/session/recording.h"
#include "host/session/version.h"
#include "machine/machine.h"
#include "shell/startup.h"

namespace hexavarion::fuzzing {

using namespace std::chrono_literals;

// What an input made a reader do wrong; empty when it behaved.
using Complaint = std::string;

// The line number an error of ParseRecording or of a replay begins with ("LINE: ..."), none
// when it does not begin with one.
inline std::optional<int> ErrorLine(std::string_view error) {
  const size_t colon = error.find(": ");
  if (colon == 0 || colon == std::string_view::npos || colon > 9) return std::nullopt;
  int line = 0;
  for (const char c : error.substr(0, colon)) {
    if (c < '0' || c > '9') return std::nullopt;
    line = line * 10 + (c - '0');
  }
  return line;
}

// What a read event must hold whatever the file said: the ranges docs/recording.md gives.
inline Complaint OutOfRange(const RecordedEvent& event) {
  const std::string where = event.line > 0 ? "the event of line " + std::to_string(event.line) + " " : "an input item ";
  if (event.at < EmuTime{0}) return where + "is before the PC was switched on";
  switch (event.kind) {
    case RecordedEvent::Kind::Input:
      if (event.input.kind == HostInput::Kind::Move &&
          (event.input.x < 0 || event.input.x > 639 || event.input.y < 0 || event.input.y > 200)) {
        return where + "moves the pointer out of the driver's units";
      }
      if (event.input.kind == HostInput::Kind::Buttons && event.input.buttons > 7) return where + "holds no buttons";
      return {};
    case RecordedEvent::Kind::Environment:
      if (event.name.empty() || event.name.find_first_of(" =") != std::string::npos) return where + "names no variable";
      return {};
    case RecordedEvent::Kind::Clock:
      if (!std::isfinite(event.seconds) || event.seconds < 0 || event.seconds >= 86400) {
        return where + "reads a time of day that is none";
      }
      return {};
    case RecordedEvent::Kind::End: return {};
  }
  return {};
}

// The events as read, without where they stood.
inline std::vector<RecordedEvent> Unplaced(std::vector<RecordedEvent> events) {
  for (RecordedEvent& event : events) event.line = 0;
  return events;
}
inline RecordedEvent Unplaced(RecordedEvent event) {
  event.line = 0;
  return event;
}

// Where a recording as read breaks what the file's order and the ranges promise: every item
// in its range and no later than the end, the input in time order, the reads in time and
// line order before the end's line.
inline Complaint Disordered(const Recording& recording) {
  const RecordedEvent& end = recording.end;
  if (end.kind != RecordedEvent::Kind::End || end.line < 3) return "a recording read without its end";
  for (size_t i = 0; i < recording.inputs.size(); ++i) {
    const RecordedInput& input = recording.inputs[i];
    if (Complaint complaint = OutOfRange(RecordedEvent::Taken(input.at, input.input)); !complaint.empty()) return complaint;
    if (input.at > end.at || (i > 0 && input.at < recording.inputs[i - 1].at)) return "the input items are out of order";
  }
  for (size_t i = 0; i < recording.reads.size(); ++i) {
    const RecordedEvent& read = recording.reads[i];
    if (Complaint complaint = OutOfRange(read); !complaint.empty()) return complaint;
    if (read.kind != RecordedEvent::Kind::Environment && read.kind != RecordedEvent::Kind::Clock) {
      return "the read of line " + std::to_string(read.line) + " reads nothing";
    }
    const RecordedEvent& after = i + 1 < recording.reads.size() ? recording.reads[i + 1] : end;
    if (after.at < read.at || after.line <= read.line) {
      return "the events of lines " + std::to_string(read.line) + " and " + std::to_string(after.line) +
             " are out of order";
    }
  }
  return {};
}

// Game time a replay may take before its host closes the window: the title and its menu.
inline constexpr EmuTime kReplayLimit = 2s;

// ParseRecording refuses the file naming a line of it, or reads events in their ranges, in
// order, the end last, that the writer writes back into a file read the same; the recording
// then replays on a fresh machine, ending as recorded, closed at the time limit, or with an
// error that names a line of the file.
inline Complaint RunRecording(const std::filesystem::path& data_folder, std::span<const uint8_t> input) {
  const std::string text(input.begin(), input.end());
  std::istringstream in(text);
  std::string error;
  std::optional<Recording> recording = ParseRecording(in, kVersion, error);
  const long lines = std::count(text.begin(), text.end(), '\n') + 1;
  if (!recording) {
    const std::optional<int> line = ErrorLine(error);
    if (!line || *line < 1 || *line > lines + 1) return "a refused recording's error names no line of it: " + error;
    return {};
  }
  if (Complaint complaint = Disordered(*recording); !complaint.empty()) return complaint;

  std::istringstream again(RecordingText(*recording));
  std::string again_error;
  const std::optional<Recording> reread = ParseRecording(again, kVersion, again_error);
  if (!reread) return "the recording written back does not read: " + again_error;
  if (reread->inputs != recording->inputs || Unplaced(reread->reads) != Unplaced(recording->reads) ||
      Unplaced(reread->end) != Unplaced(recording->end) || reread->colour_marks != recording->colour_marks) {
    return "the recording written back reads otherwise";
  }

  ScriptHost::Options options;
  options.time_limit = kReplayLimit;
  ScriptHost host(options);
  ReplayHost replayer(host, std::move(*recording));
  Machine machine(replayer, MachineOptions{.mouse_installed = true, .file_folders = {data_folder}});
  replayer.Attach(machine);
  const ProgramResult result = RunHexavarion(machine);
  if (replayer.Finish(machine.Now(), result.status)) return {};
  const std::optional<int> line = ErrorLine(replayer.Error());
  if (!line || *line < 3 || *line > lines) return "a failed replay's error names no line of the recording: " + replayer.Error();
  return {};
}

// The path as the command line gives it, UTF-8.
inline std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The command line that says what `options` hold, each option once in its long form.
inline std::vector<std::string> ArgumentsFor(const Options& options) {
  std::vector<std::string> arguments;
  if (options.help) arguments.push_back("--help");
  if (options.version) arguments.push_back("--version");
  if (options.fullscreen) arguments.push_back(*options.fullscreen ? "--fullscreen" : "--window");
  if (options.window_size) {
    arguments.push_back("--window-size=" + std::to_string(options.window_size->width) + "x" +
                        std::to_string(options.window_size->height));
  }
  if (options.colour_marks) arguments.push_back(*options.colour_marks ? "--colour-marks" : "--no-colour-marks");
  if (!options.settings) arguments.push_back("--no-settings");
  if (!options.audio) arguments.push_back("--no-audio");
  if (options.data_dir) arguments.push_back("--data-dir=" + Utf8(*options.data_dir));
  if (options.record) arguments.push_back("--record=" + Utf8(*options.record));
  if (options.replay) arguments.push_back("--replay=" + Utf8(*options.replay));
  return arguments;
}

// The input is the arguments after the program's name, each ended by a zero byte as in argv
// (the last one's may be missing). ParseOptions refuses them with one line, or gives options
// in their ranges that the same options written out again give back.
inline Complaint RunOptions(std::span<const uint8_t> input) {
  std::vector<std::string> arguments;
  std::string argument;
  for (const uint8_t byte : input) {
    if (byte != 0) {
      argument += static_cast<char>(byte);
    } else {
      arguments.push_back(std::exchange(argument, {}));
    }
  }
  if (!argument.empty()) arguments.push_back(argument);
  const ParsedOptions parsed = ParseOptions(arguments);
  if (!parsed.error.empty()) return {};
  const Options& options = parsed.options;
  if (options.record && options.replay) return "both --record and --replay taken";
  if (options.window_size && (options.window_size->width < 1 || options.window_size->width > 16384 ||
                              options.window_size->height < 1 || options.window_size->height > 16384)) {
    return "a window size out of range taken";
  }
  std::error_code ignored;
  if (options.data_dir && !std::filesystem::is_directory(*options.data_dir, ignored)) {
    return "a --data-dir that is no folder taken";
  }
  const ParsedOptions again = ParseOptions(ArgumentsFor(options));
  if (!again.error.empty()) return "the options written out again are refused: " + again.error;
  if (again.options != options) return "the options written out again give other options";
  return {};
}

}  // namespace hexavarion::fuzzing
