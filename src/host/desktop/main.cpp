// Reads the command line, builds the real host and the machine, runs the game (recording or
// replaying the session when asked), and hands its end to the shell.
#include <fstream>

#include "host/session/data_folders.h"
#include "host/session/final_words.h"
#include "host/session/options.h"
#include "host/session/recording.h"
#include "host/sdl/sdl_host.h"
#include "host/session/version.h"
#include "machine/files.h"
#include "shell/startup.h"

namespace {

using namespace hexavarion;

// Status of a bad command line, as getopt-using programs give.
constexpr int kUsageStatus = 2;
// Status of a recording that cannot be written or a replay that failed.
constexpr int kSessionStatus = 1;

}  // namespace

int main(int argc, char** argv) {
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
  std::ofstream record_file;
  if (options.record) {
    record_file.open(*options.record, std::ios::trunc);
    if (!record_file) {
      SayFinalWords("", "hexavarion: cannot write the recording to " + PathText(*options.record) + "\n");
      return kSessionStatus;
    }
    record_file << RecordingHeader(kVersion);
  }

  std::string error;
  std::unique_ptr<SdlHost> host = SdlHost::Open(options, error);
  if (!host) {
    SayFinalWords("", "hexavarion: " + error + "\n");
    return 1;
  }
  std::optional<RecordingHost> recorder;
  std::optional<ReplayHost> replayer;
  Host* machine_host = host.get();
  if (options.record) machine_host = &recorder.emplace(*host, record_file);
  if (recording) machine_host = &replayer.emplace(*host, std::move(*recording));

  ProgramResult result;
  std::string session_error;
  std::vector<std::string> file_problems;
  {
    Machine machine(*machine_host,
                    MachineOptions{.mouse_installed = true, .file_folders = DataFolders(ProcessDataSearch(options.data_dir))});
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
