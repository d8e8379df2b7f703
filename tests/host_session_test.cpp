// The program's story as both programs tell it (session.h), on the scripted host: the ends
// before the run (the help, a bad command line, a replay that cannot be read), a session
// recorded with its kept settings and replayed, and the end by a signal.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "host/game/hosted_game.h"
#include "host/session/options.h"
#include "host/session/session.h"
#include "host/session/version.h"
#include "replay.h"
#include "temp_folder.h"

namespace hexavarion {
namespace {

using namespace std::chrono_literals;
using testing::Replay;

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A session whose steps after the options are only noted: what ended it, and how far it got.
struct Told {
  Ending end;
  bool past_the_replay = false;
};
Told Tell(const std::vector<std::string>& arguments) {
  Told told;
  told.end = TellSession(arguments, [&](Session& session) {
    session.ReadKeptSettings(std::nullopt);
    session.OpenRecordingOrReplay();
    told.past_the_replay = true;
  });
  return told;
}

TEST(Session, TheHelpTheVersionAndABadCommandLineEndItBeforeAnythingElse) {
  const TempFolder folder("hexavarion-session");
  folder.Write("not.recording", "some text\n");
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    Ending end;
    bool past_the_replay;
  } cases[] = {
      {"--help", {"--help"}, {0, Usage(), ""}, false},
      {"--version", {"--version"}, {0, VersionText(), ""}, false},
      {"a bad option", {"--fast"}, {2, "", "hexavarion: unknown option '--fast'\n" + Usage()}, false},
      {"a folder to replay", {"--replay", folder.Path().string()},
       {1, "", "hexavarion: " + folder.Path().string() + " is a folder, not a recording\n"}, false},
      {"a file that is no recording", {"--replay=" + (folder / "not.recording").string()},
       {1, "", "hexavarion: " + (folder / "not.recording").string() + ":1: this is not a recording: it does not begin with "
                                                                     "'hexavarion-recording 1'\n"},
       false},
      {"a recording that cannot be made", {"--record=" + (folder / "none" / "x").string()},
       {1, "", "hexavarion: cannot write the recording to " + (folder / "none" / "x").string() + "\n"}, false},
      {"nothing wrong", {"--no-settings"}, {0, "", ""}, true},
  };
  for (const auto& c : cases) {
    const Told told = Tell(c.arguments);
    EXPECT_EQ(told.end.status, c.end.status) << c.what;
    EXPECT_EQ(told.end.output, c.end.output) << c.what;
    EXPECT_EQ(told.end.errors, c.end.errors) << c.what;
    EXPECT_EQ(told.past_the_replay, c.past_the_replay) << c.what;
  }
}

// The title until its menu shows, then the close button, on the scripted host: recorded with
// the colour marks the settings kept, the window kept as the host left it; then replayed.
TEST(Session, ARecordedSessionKeepsItsSettingsAndReplaysToTheSameEnd) {
  const TempFolder folder("hexavarion-session");
  std::filesystem::create_directories(folder / "config");
  folder.Write("config/settings.conf", "colour-marks=yes\nwindow-size=800x600\n");
  const std::string recording = (folder / "session.recording").string();
  const std::vector<std::filesystem::path> data{HEXAVARION_DATA_DIR};

  Replay original;
  original.WaitForMenu().Wait(500ms).Close();
  bool marks = false;
  const Ending recorded = TellSession({"--record", recording}, [&](Session& session) {
    session.ReadKeptSettings(folder / "config");
    session.OpenRecordingOrReplay();
    marks = session.ColourMarks();
    EXPECT_EQ(session.Window().size, (WindowSize{800, 600}));
    session.Run(original.Host(), data, RunGame);
    session.Keep({WindowSettings{WindowSize{640, 480}, WindowPlace{10, 20}, false}, 0});
  });
  EXPECT_TRUE(original.StepsDone());
  EXPECT_EQ(recorded.status, 0) << recorded.errors;
  EXPECT_EQ(recorded.errors, "");
  EXPECT_TRUE(marks);
  EXPECT_EQ(ReadSettingsFile(folder / "config" / "settings.conf").settings,
            (Settings{false, WindowSize{640, 480}, WindowPlace{10, 20}, true}));
  EXPECT_NE(ReadText(recording).find("\ncolour-marks yes\n"), std::string::npos);
  // The title with the marks' pictures, whose pegs carry numerals, not the plain one.
  Replay plain;
  plain.WaitForMenu().Wait(500ms).Close();
  plain.Run();
  EXPECT_NE(original.Host().LastFrame().pixels, plain.Host().LastFrame().pixels);

  // Replayed on another host with the kept settings gone: the recording's marks, the same end.
  folder.Write("config/settings.conf", "colour-marks=no\n");
  ScriptHost elsewhere;
  const Ending replayed = TellSession({"--replay=" + recording}, [&](Session& session) {
    session.ReadKeptSettings(folder / "config");
    session.OpenRecordingOrReplay();
    marks = session.ColourMarks();
    session.Run(elsewhere, data, RunGame);
    session.Keep({std::nullopt, 0});
  });
  EXPECT_EQ(replayed.status, 0) << replayed.errors;
  EXPECT_EQ(replayed.errors, "");
  EXPECT_TRUE(marks);
  EXPECT_EQ(elsewhere.LastFrame().pixels, original.Host().LastFrame().pixels);
  // A replay's marks were the recording's: the kept ones stay.
  EXPECT_EQ(ReadSettingsFile(folder / "config" / "settings.conf").settings.colour_marks, false);
}

// A replay that goes otherwise is told at the end, naming the file and its line, with the
// session's status; an end by a signal says nothing, with the status a shell expects.
TEST(Session, AReplayThatWentOtherwiseIsToldAtTheEndAndASignalsEndSaysNothing) {
  const TempFolder folder("hexavarion-session");
  const std::string end = "6000000 end 0 0000000000000000 0000000000000000\n";
  folder.Write("short.recording", RecordingHeader(kVersion, false) + "5000000 env BLASTER=A220 I5 D1\n" + end);
  ScriptHost host;
  const Ending replayed = TellSession({"--replay=" + (folder / "short.recording").string()}, [&](Session& session) {
    session.OpenRecordingOrReplay();
    session.Run(host, {folder.Path()}, RunGame);
  });
  EXPECT_EQ(replayed.status, Session::kSessionStatus);
  EXPECT_EQ(replayed.errors, "hexavarion: " + (folder / "short.recording").string() +
                                 ":4: the program read the time of day where the recording has no time\n");

  ScriptHost::Options options;
  options.time_limit = 2s;
  ScriptHost again(options);
  const Ending signalled = TellSession({"--no-settings"}, [&](Session& session) {
    session.Run(again, {folder.Path()}, RunGame);
    session.Keep({std::nullopt, SIGTERM});
  });
  EXPECT_EQ(signalled.status, 128 + SIGTERM);
  EXPECT_EQ(signalled.output, "");
  EXPECT_EQ(signalled.errors, "");
}

}  // namespace
}  // namespace hexavarion
