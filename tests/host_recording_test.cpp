// Recording a session and replaying it: the file's format, its errors, and a whole match
// replayed to the same final frame and sounds.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>

#include "host/session/dos_environment.h"
#include "host/session/recording.h"
#include "host/session/version.h"
#include "replay.h"
#include "temp_folder.h"

namespace hexavarion {
namespace {

using namespace std::chrono_literals;
using testing::GoodSetting;
using testing::LoseTwoPlayerGame;
using testing::ReadText;
using testing::Replay;
using testing::ThenExit;

std::string Header() { return RecordingHeader(kVersion, false); }

std::optional<Recording> Parse(const std::string& text, std::string& error) {
  std::istringstream in(text);
  return ParseRecording(in, kVersion, error);
}

TEST(RecordingFormat, EveryEventReadsBackAsWritten) {
  const std::vector<RecordedEvent> events = {
      RecordedEvent::Taken(1000000ns, HostInput::Move(639, 200)),
      RecordedEvent::Taken(1000000ns, HostInput::Move(0, 0)),
      RecordedEvent::Taken(1000000ns, HostInput::Buttons(5)),
      RecordedEvent::Taken(2000000ns, HostInput::Typed(Key{13, 0x1C})),
      RecordedEvent::Read(2000500ns, "BLASTER", std::string("A220 I5\\ D1\t\x7f =x")),
      RecordedEvent::Read(2000500ns, "EMPTY", std::string()),
      RecordedEvent::Read(2000600ns, "UNSET", std::nullopt),
      RecordedEvent::ClockRead(2000700ns, 45296.07),
      RecordedEvent::Taken(3000000ns, HostInput::PowerOff()),
      RecordedEvent::Ended(EmuTime::max(), 0, 0x0123456789abcdefu, 0xfedcba9876543210u),
  };
  std::string text = Header();
  for (const RecordedEvent& event : events) text += FormatEvent(event) + "\n";
  std::string error;
  const std::optional<Recording> recording = Parse(text, error);
  ASSERT_TRUE(recording) << error;
  // The input kept as time and input alone, the reads and the end with their lines.
  std::deque<RecordedInput> inputs;
  std::vector<RecordedEvent> reads;
  for (size_t i = 0; i + 1 < events.size(); ++i) {
    RecordedEvent read = events[i];
    read.line = static_cast<int>(i) + 3;
    if (read.kind == RecordedEvent::Kind::Input) {
      inputs.push_back({read.at, read.input});
    } else {
      reads.push_back(read);
    }
  }
  EXPECT_EQ(recording->inputs, inputs);
  EXPECT_EQ(recording->reads, reads);
  RecordedEvent end = events.back();
  end.line = static_cast<int>(events.size()) + 2;
  EXPECT_EQ(recording->end, end);
  // Written out again, the same file; one event a line, whatever the value holds.
  EXPECT_EQ(RecordingText(*recording), text);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + static_cast<long>(events.size()));
}

TEST(RecordingFormat, BadFilesNameTheLineTheyStopAt) {
  const std::string end = "9 end 0 0000000000000000 0000000000000000\n";
  const struct {
    std::string text;
    std::string error_start;
  } cases[] = {
      {"", "1: this is not a recording"},
      {"some text\n", "1: this is not a recording"},
      {"hexavarion-recording 2\nprogram " + std::string(kVersion) + "\n" + end, "1: the recording is in format 2"},
      {"hexavarion-recording 1\nprogram 0.0.9\n" + end, "2: the recording was made by version 0.0.9"},
      {Header() + "5 move 1\n" + end, "3: bad values for 'move'"},
      // The pointer outside the driver's units as the host gives them.
      {Header() + "5 move 640 0\n" + end, "3: bad values for 'move'"},
      {Header() + "5 move 0 201\n" + end, "3: bad values for 'move'"},
      {Header() + "5 move -1 0\n" + end, "3: bad values for 'move'"},
      {Header() + "5 clock nan\n" + end, "3: bad values for 'clock'"},
      {Header() + "5 clock inf\n" + end, "3: bad values for 'clock'"},
      {Header() + "5 clock -inf\n" + end, "3: bad values for 'clock'"},
      {Header() + "5 clock -0.5\n" + end, "3: bad values for 'clock'"},
      {Header() + "9223372036854775808 close\n" + end, "3: the time is past the greatest"},
      {Header() + "5 buttons 8\n" + end, "3: bad values for 'buttons'"},
      {Header() + "5 key 300 1\n" + end, "3: bad values for 'key'"},
      {Header() + "5 env A=\\q\n" + end, "3: bad values for 'env'"},
      {Header() + "5 clock 86400\n" + end, "3: bad values for 'clock'"},
      {Header() + "x move 1 2\n" + end, "3: the line does not begin with a time"},
      {Header() + "5 jump\n" + end, "3: unknown event 'jump'"},
      {Header() + "# a note\n\n7 close\n5 close\n" + end, "6: the time goes back"},
      {Header() + "5 close\n", "4: the recording ends before its 'end' line"},
      {Header() + end + "10 close\n", "4: a line after the end"},
      // What is quoted from the file is escaped: it cannot rewrite the terminal's title.
      {Header() + "5 \x1b]0;owned\x07\n" + end, "3: unknown event '\\x1b]0;owned\\x07': '5 \\x1b]0;owned\\x07'"},
      // A line of gigabytes is not read on past the longest a recording may have.
      {Header() + "5 env A=" + std::string(kMostRecordingLineBytes, 'x') + "\n" + end,
       "3: the line is longer than 65536 bytes"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.text, error)) << c.text;
    EXPECT_TRUE(error.starts_with(c.error_start)) << c.text << "\ngave: " << error;
  }
}

// A folder or a device is refused before it is read: a folder reads as empty, and /dev/zero
// would be read for ever.
TEST(RecordingFormat, FoldersAndDevicesAreNoRecordings) {
  const TempFolder folder("hexavarion_not_a_recording");
  folder.Write("file.recording", Header());
  EXPECT_EQ(NotARecordingFile(folder), "is a folder");
  EXPECT_EQ(NotARecordingFile("/dev/zero"), "is a device");
  EXPECT_EQ(NotARecordingFile(folder / "file.recording"), "");
  // One that is not there is left to the reading, which says it cannot read it.
  EXPECT_EQ(NotARecordingFile(folder / "missing.recording"), "");
}

// Writes a recording beside the data folder for the checks of the real program, which replay
// it in a window and from installed trees; whole or not at all, since two runs may overlap.
void Keep(const std::string& name, const std::string& text) {
  const std::filesystem::path folder = std::filesystem::path(HEXAVARION_DATA_DIR).parent_path() / "recordings";
  std::filesystem::create_directories(folder);
  const std::filesystem::path part =
      folder / (name + "." + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".part");
  std::ofstream(part) << text;
  std::filesystem::rename(part, folder / name);
}

// A two-player match from the title: the code 1 2 3 4, eight wrong guesses, the loss, Enter,
// and EXIT from the title.
void PlayMatch(Replay& replay) { ThenExit(LoseTwoPlayerGame(replay)); }

// Runs a whole match on a machine whose host is `host`; the scripted steps run on it from
// the script host's service points.
ProgramResult RunOn(Host& host, auto& session) {
  Machine machine(host, MachineOptions{.mouse_installed = true, .file_folders = {HEXAVARION_DATA_DIR}});
  session.Attach(machine);
  const ProgramResult result = RunHexavarion(machine);
  EXPECT_TRUE(session.Finish(machine.Now(), result.status)) << [&] {
    if constexpr (requires { session.Error(); }) return session.Error();
    return std::string();
  }();
  return result;
}

class WholeMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The emulated PC's own setting, as a bare launch has it: the card answers, and every
    // sound of the match plays.
    ScriptHost::Options options = GoodSetting();
    options.environment = {{"BLASTER", std::string(kDefaultBlaster)}};
    options.seconds_since_midnight = 9 * 3600 + 12 * 60 + 34.56;
    original_ = std::make_unique<Replay>(options);
    PlayMatch(*original_);
    std::ostringstream out;
    out << Header();
    RecordingHost recorder(original_->Host(), out);
    const ProgramResult result = RunOn(recorder, recorder);
    ASSERT_FALSE(original_->Host().TimedOut());
    ASSERT_TRUE(original_->StepsDone());
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(original_->Host().Diagnostics(), std::vector<std::string>{});
    EXPECT_GT(original_->Host().Transfers().size(), 20u);
    text_ = out.str();
    Keep("whole_match.recording", text_);
  }

  // A host of another computer: another time of day, no BLASTER, nothing scripted.
  static ScriptHost::Options Elsewhere() {
    ScriptHost::Options options;
    options.seconds_since_midnight = 23 * 3600.0;
    return options;
  }

  std::unique_ptr<Replay> original_;
  std::string text_;
};

TEST_F(WholeMatch, ReplaysToTheSameFramesAndSounds) {
  std::string error;
  std::optional<Recording> recording = Parse(text_, error);
  ASSERT_TRUE(recording) << error;
  ScriptHost elsewhere(Elsewhere());
  ReplayHost replayer(elsewhere, std::move(*recording));
  const ProgramResult result = RunOn(replayer, replayer);
  EXPECT_EQ(result.status, 0);
  EXPECT_FALSE(elsewhere.TimedOut());
  const RecordedFrame& want = original_->Host().LastFrame();
  const RecordedFrame& got = elsewhere.LastFrame();
  EXPECT_EQ(got.at, want.at);
  EXPECT_EQ(got.pixels, want.pixels);
  EXPECT_EQ(got.palette, want.palette);
  EXPECT_EQ(elsewhere.FramesPresented(), original_->Host().FramesPresented());
  ASSERT_EQ(elsewhere.Transfers().size(), original_->Host().Transfers().size());
  for (size_t i = 0; i < elsewhere.Transfers().size(); ++i) {
    EXPECT_EQ(elsewhere.Transfers()[i].started, original_->Host().Transfers()[i].started);
    EXPECT_EQ(elsewhere.Transfers()[i].samples, original_->Host().Transfers()[i].samples);
  }
}

// The title until its menu shows, then the close button: a short session that shows the
// data files were found and read as they were where it was recorded.
TEST(ShortSession, TheTitleThenTheCloseButtonReplays) {
  Replay original;
  original.WaitForMenu().Wait(500ms).Close();
  std::ostringstream out;
  out << Header();
  RecordingHost recorder(original.Host(), out);
  EXPECT_EQ(RunOn(recorder, recorder).status, 0);
  ASSERT_TRUE(original.StepsDone());
  std::string error;
  std::optional<Recording> recording = Parse(out.str(), error);
  ASSERT_TRUE(recording) << error;
  EXPECT_EQ(recording->end.kind, RecordedEvent::Kind::End);
  ScriptHost elsewhere;
  ReplayHost replayer(elsewhere, std::move(*recording));
  EXPECT_EQ(RunOn(replayer, replayer).status, 0);
  EXPECT_FALSE(replayer.ClosedByUser());
  EXPECT_EQ(elsewhere.LastFrame().pixels, original.Host().LastFrame().pixels);
  Keep("title_then_close.recording", out.str());
}

// Replays `text` on a fresh host and gives the replay's error.
std::string ReplayError(const std::string& text) {
  std::string error;
  std::optional<Recording> recording = Parse(text, error);
  if (!recording) return "does not parse: " + error;
  ScriptHost::Options options;
  options.time_limit = 5min;
  ScriptHost host(options);
  ReplayHost replayer(host, std::move(*recording));
  Machine machine(replayer, MachineOptions{.mouse_installed = true, .file_folders = {HEXAVARION_DATA_DIR}});
  replayer.Attach(machine);
  const ProgramResult result = RunHexavarion(machine);
  EXPECT_FALSE(replayer.Finish(machine.Now(), result.status));
  EXPECT_FALSE(host.TimedOut()) << "the replay's failure did not end the program";
  return replayer.Error();
}

TEST_F(WholeMatch, AReplayThatGoesOtherwiseSaysWhereAndFails) {
  std::vector<std::string> lines;
  std::istringstream in(text_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  auto join = [](const std::vector<std::string>& from) {
    std::string out;
    for (const std::string& line : from) out += line + "\n";
    return out;
  };
  const std::string end_line = std::to_string(lines.size());

  // The input stops before the EXIT click: the recording runs out at its end line.
  std::vector<std::string> cut = lines;
  size_t last_input = cut.size() - 2;
  while (cut[last_input].find(" buttons ") == std::string::npos) --last_input;
  cut.erase(cut.begin() + static_cast<std::ptrdiff_t>(last_input) - 4, cut.end() - 1);
  const std::string ran_out = ReplayError(join(cut));
  EXPECT_TRUE(ran_out.find("the recording ran out") != std::string::npos) << ran_out;
  EXPECT_TRUE(ran_out.starts_with(std::to_string(cut.size()) + ": ")) << ran_out;

  // Every click lands beside the menu: the game waits at the title and the recording runs
  // out at its end.
  std::vector<std::string> elsewhere = lines;
  for (std::string& line : elsewhere) {
    if (line.find(" move ") != std::string::npos) line = line.substr(0, line.find(" move ")) + " move 0 0";
  }
  const std::string diverged = ReplayError(join(elsewhere));
  EXPECT_TRUE(diverged.starts_with(end_line + ": the recording ran out")) << diverged;

  // The program reads the environment where the recording has none.
  std::vector<std::string> no_environment;
  for (const std::string& line : lines) {
    if (line.find(" env ") == std::string::npos) no_environment.push_back(line);
  }
  const std::string unread = ReplayError(join(no_environment));
  EXPECT_TRUE(unread.find("the program read the variable BLASTER") != std::string::npos) << unread;
}

}  // namespace
}  // namespace hexavarion
