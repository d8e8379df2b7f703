// Reads the command line and the kept settings, builds the real host and the machine, runs
// the game (recording or replaying the session when asked), keeps the settings for the next
// run, and hands its end to the shell.
#include <fstream>
#include <iostream>

#include "host/session/colour_marks.h"
#include "host/session/data_folders.h"
#include "host/session/final_words.h"
#include "host/session/options.h"
#include "host/session/recording.h"
#include "host/session/standard_streams.h"
#include "host/session/settings.h"
#include "host/sdl/process_data_search.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/user_folders.h"
#include "host/session/version.h"
#include "match/board_geometry.h"
#include "machine/files.h"
#include "shell/startup.h"

namespace {

using namespace hexavarion;

// Status of a bad command line, as getopt-using programs give.
constexpr int kUsageStatus = 2;
// Status of a recording that cannot be written or a replay that failed.
constexpr int kSessionStatus = 1;

// The game's pins, for the host to shape with colour marks.
PinMarks GamePins() {
  PinMarks pins{.boxes = {},
                .right_place = static_cast<uint8_t>(board::kRightPlacePin),
                .wrong_place = static_cast<uint8_t>(board::kWrongPlacePin),
                .hole = 0};
  for (int turn = 1; turn <= board::kTurns; ++turn) {
    for (int pin = 1; pin <= 4; ++pin) pins.boxes.push_back({board::Pin(turn, pin).x, board::Pin(turn, pin).y});
  }
  return pins;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a file or a connection, which would take a closed stream's place.
  PrepareStandardStreams();
  const ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (!parsed.error.empty()) {
    SayFinalWords("", "hexavarion: " + parsed.error + "\n" + Usage());
    return kUsageStatus;
  }
  const Options& options = parsed.options;
  if (options.help) {
    SayFinalWords(Usage(), "");
    return 0;
  }
  if (options.version) {
    SayFinalWords(VersionText(), "");
    return 0;
  }

  // The recording to replay is read whole before anything else happens, so a bad one ends
  // the program with nothing touched.
  std::optional<Recording> recording;
  if (options.replay) {
    if (const std::string why = NotARecordingFile(*options.replay); !why.empty()) {
      SayFinalWords("", "hexavarion: " + PathText(*options.replay) + " " + why + ", not a recording\n");
      return kSessionStatus;
    }
    std::ifstream in(*options.replay);
    if (!in) {
      SayFinalWords("", "hexavarion: cannot read the recording " + PathText(*options.replay) + "\n");
      return kSessionStatus;
    }
    std::string error;
    recording = ParseRecording(in, kVersion, error);
    if (!recording) {
      SayFinalWords("", "hexavarion: " + PathText(*options.replay) + ":" + error + "\n");
      return kSessionStatus;
    }
  }

  // The kept settings, unless the command line says to leave them alone; a file that cannot
  // be read or understood is only told of.
  std::optional<std::filesystem::path> settings_file;
  if (options.settings) settings_file = SettingsFolder();
  if (settings_file) *settings_file /= kSettingsFileName;
  Settings kept;
  if (settings_file) {
    ReadSettings read = ReadSettingsFile(*settings_file);
    if (!read.problem.empty()) std::cerr << "hexavarion: " << read.problem << '\n';
    kept = read.settings;
  }
  StartingSettings start = Merge(options, kept);
  // A replay shows what was recorded, marks and all.
  if (recording) start.colour_marks = recording->colour_marks;

  std::ofstream record_file;
  if (options.record) {
    record_file.open(*options.record, std::ios::trunc);
    if (!record_file) {
      SayFinalWords("", "hexavarion: cannot write the recording to " + PathText(*options.record) + "\n");
      return kSessionStatus;
    }
    record_file << RecordingHeader(kVersion, start.colour_marks);
  }

  std::string error;
  std::unique_ptr<SdlHost> host = SdlHost::Open(options, start.window, error);
  if (!host) {
    SayFinalWords("", "hexavarion: " + error + "\n");
    return 1;
  }
  if (start.colour_marks) host->ShapePinsOf(GamePins());
  std::optional<RecordingHost> recorder;
  std::optional<ReplayHost> replayer;
  Host* machine_host = host.get();
  if (options.record) machine_host = &recorder.emplace(*host, record_file);
  if (recording) machine_host = &replayer.emplace(*host, std::move(*recording));

  ProgramResult result;
  std::string session_error;
  std::vector<std::string> file_problems;
  {
    std::vector<std::filesystem::path> folders = DataFolders(ProcessDataSearch(options.data_dir));
    if (start.colour_marks) folders = WithColourMarks(folders);
    Machine machine(*machine_host, MachineOptions{.mouse_installed = true, .file_folders = std::move(folders)});
    if (recorder) recorder->Attach(machine);
    if (replayer) replayer->Attach(machine);
    result = RunHexavarion(machine);
    file_problems = machine.FileProblems();
    if (recorder && !recorder->Finish(machine.Now(), result.status)) {
      session_error = "the recording " + PathText(*options.record) + " could not be written whole";
    }
    if (replayer && !replayer->Finish(machine.Now(), result.status)) {
      session_error = PathText(*options.replay) + ":" + replayer->Error();
    }
  }
  // The window closes (at once, the sound after it) before the text screen's last words
  // appear in the terminal. Ended by a signal: the status a shell expects of one.
  const int signal = host->EndingSignal();
  host->Shutdown();
  if (settings_file) {
    // The window as it was left (as it opened, if it was destroyed from outside) and the
    // run's colour marks; a replay's marks were the recording's, and the kept ones stay.
    const WindowSettings window = host->WindowAsLeft().value_or(start.window);
    const Settings left{.fullscreen = window.fullscreen,
                        .window_size = window.size,
                        .window_place = window.place,
                        .colour_marks = options.replay ? kept.colour_marks : std::optional<bool>(start.colour_marks)};
    if (const std::optional<std::string> problem = WriteSettingsFile(*settings_file, left)) {
      std::cerr << "hexavarion: " << *problem << '\n';
    }
  }
  host.reset();
  if (signal != 0) return 128 + signal;
  // The report ends on its prompt line; what the host adds goes on lines of its own.
  std::string errors = result.errors;
  if (!errors.empty() && errors.back() != '\n') errors += '\n';
  for (const std::string& problem : file_problems) errors += "hexavarion: " + problem + "\n";
  if (!session_error.empty()) errors += "hexavarion: " + session_error + "\n";
  SayFinalWords(result.output, errors);
  return session_error.empty() ? result.status : kSessionStatus;
}
