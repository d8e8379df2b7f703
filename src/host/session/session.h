#pragma once
// The program's story, as each real host's main tells it (the desktop's and the browser's), in
// a few named steps: the options, the kept settings, the recording or the replay, the host,
// the run, what is kept. The steps that need no window are the session's; the host's are
// SdlHost's (host/game puts the game on it). A step that ends the program before its run
// (--help, a bad command line, a replay that cannot be read, no window) throws SessionEnded,
// which TellSession turns into the end the platform says.
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/session/options.h"
#include "host/session/recording.h"
#include "host/session/settings.h"
#include "machine/host.h"
#include "machine/machine.h"

namespace hexavarion {

// How a program, or a session, ends: its exit status and what it says.
struct Ending {
  int status = 0;
  std::string output;  // for standard output: the text screen's last words, the help
  std::string errors;  // for standard error, each line ended
};

// A step's end of the session before its run.
struct SessionEnded : std::exception {
  explicit SessionEnded(Ending how) : ending(std::move(how)) {}
  const char* what() const noexcept override { return "session ended"; }
  Ending ending;
};

// What the host tells when the program has ended: the window as it was left (none: as it
// opened), and the signal (SIGTERM, SIGINT) that ended the program, or 0.
struct HostEnd {
  std::optional<WindowSettings> window_as_left;
  int signal = 0;
};

// The program's arguments after its name.
std::vector<std::string> Arguments(int argc, char** argv);

class Session {
 public:
  // Status of a bad command line, as getopt-using programs give.
  static constexpr int kUsageStatus = 2;
  // Status of a recording that cannot be written, a replay that failed, no window.
  static constexpr int kSessionStatus = 1;

  // The options, from the arguments after the program's name: --help and --version end the
  // session with their text, a bad command line with its line and the usage (kUsageStatus).
  explicit Session(const std::vector<std::string>& arguments);

  // The kept settings: settings.conf in `folder` (none, or --no-settings: none are read or
  // written) read and merged with the command line; a file that cannot be read or is not
  // understood is told of on standard error at once, and the session goes on without it.
  void ReadKeptSettings(const std::optional<std::filesystem::path>& folder);

  // The recording or the replay: the replay's file read whole, so that a bad one ends the
  // session (kSessionStatus) with nothing touched; or the recording's file made and its
  // header written, and one that cannot be made ends the session. A named pipe is waited on
  // until its other end is opened.
  void OpenRecordingOrReplay();

  // What the host opens with: the options, and the window and the colour marks as the
  // command line and the kept settings say (a replay's marks are the recording's).
  const Options& options() const { return options_; }
  const WindowSettings& Window() const { return start_.window; }
  bool ColourMarks() const { return start_.colour_marks; }

  // The run: `program` on a machine that `host` serves (through the recorder or the replay
  // when there is one), its files looked for in `folders` (each one's colour-marks/ first
  // when the marks are on), to its end; what it leaves, the files it could not open and what
  // went wrong with the recording or the replay are kept for the end.
  void Run(Host& host, std::vector<std::filesystem::path> folders, const std::function<Ending(Machine&)>& program);

  // What is kept: the window as the host left it and the run's colour marks (a replay's were
  // the recording's: the kept ones stay), written to the settings file read at the start; a
  // file that cannot be written is told of on standard error at once. And the signal that
  // ended the program, if any.
  void Keep(const HostEnd& end);

  // The end: what the program leaves and what went wrong on the way, with the program's
  // status, or kSessionStatus when the recording or the replay failed. Ended by a signal, the
  // status a shell expects of one (128 and its number), and nothing said.
  Ending End() const;

 private:
  Options options_;
  Settings kept_;
  StartingSettings start_;
  std::optional<std::filesystem::path> settings_file_;
  std::optional<Recording> replay_;
  std::ofstream record_file_;
  Ending ran_;
  std::string problems_;  // the lines for the end besides the program's own
  bool session_failed_ = false;
  int signal_ = 0;
};

// Tells a session's story: `story` runs the steps after the options on the session made from
// `arguments`; gives the session's end, or the end a step threw.
Ending TellSession(const std::vector<std::string>& arguments, const std::function<void(Session&)>& story);

}  // namespace hexavarion
