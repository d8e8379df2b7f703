// Whole-program replays of what a user can get wrong: spoilt or missing data files, wrong
// BLASTER settings, and the window closed at any moment. Each must end the way the user
// would expect, and none may hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "replay.h"
#include "temp_folder.h"

namespace hexavarion::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrompt = "Hit any key to return to system";

// A copy of the game's data folder that a test may spoil, removed again when it ends.
class DataCopy {
 public:
  DataCopy() {
    // The plain files (the folder of the pictures with colour marks is not needed here).
    for (const fs::directory_entry& entry : fs::directory_iterator(HEXAVARION_DATA_DIR)) {
      if (entry.is_regular_file()) fs::copy_file(entry.path(), folder_ / entry.path().filename());
    }
  }

  const fs::path& Folder() const { return folder_; }

  // Removes the file (no `keep_bytes`) or cuts it to its first `keep_bytes` bytes.
  void Spoil(std::string_view file, std::optional<uintmax_t> keep_bytes) {
    const fs::path path = folder_ / file;
    if (!keep_bytes) {
      fs::remove(path);
      return;
    }
    fs::resize_file(path, *keep_bytes);
  }

 private:
  static std::string TestsName() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("hexavarion-") + test->test_suite_name() + "-" + test->name();
    std::ranges::replace(name, '/', '_');
    return name;
  }

  const TempFolder folder_{TestsName()};
};

// The mode 13h screen's 25 rows of 40 cells one after the other, so that a line the text
// output wrapped at column 40 reads on unbroken.
std::string ScreenText(Machine& m) {
  std::string text;
  for (int row = 1; row <= 25; ++row) text += ReadText(m, row, 1, 40);
  return text;
}

// Done once a presented frame shows `text` somewhere on the screen; the screen is read back
// only when a new frame was presented, which is when what the user sees can have changed.
Replay::Step UntilScreenShows(ScriptHost& host, std::string text) {
  auto frames_seen = std::make_shared<uint64_t>(0);
  return [&host, text = std::move(text), frames_seen](Machine& m) {
    if (host.FramesPresented() == *frames_seen) return false;
    *frames_seen = host.FramesPresented();
    return ScreenText(m).find(text) != std::string::npos;
  };
}

void ExpectOrderlyEnd(Replay& replay, const ProgramResult& result) {
  EXPECT_FALSE(replay.Host().TimedOut());
  EXPECT_TRUE(replay.StepsDone());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, "");
}

// Pictures and palettes: the program cannot go on without them.

struct SpoiltPicture {
  const char* name;
  const char* file;
  std::optional<uintmax_t> keep_bytes;  // none: the file is missing
  bool needs_match;                     // read only when a match starts
  const char* message;
  int error_number;
};

class SpoiltPictures : public ::testing::TestWithParam<SpoiltPicture> {};

TEST_P(SpoiltPictures, EndWithTheErrorReportOnScreenAndOnStandardErrorAfterAKey) {
  const SpoiltPicture& c = GetParam();
  DataCopy data;
  data.Spoil(c.file, c.keep_bytes);
  Replay replay(GoodSetting(), MouseFitted::Yes, data.Folder());
  if (c.needs_match) replay.WaitForMenu().ClickMenu(1);
  const std::string report = std::string(c.message) + " in module HEXAVARION at address ";
  std::string shown;
  replay.WaitUntil(UntilScreenShows(replay.Host(), std::string(kPrompt))).Wait(200ms).Probe([&](Machine& m) {
    shown = ScreenText(m);  // still waiting for the key
    EXPECT_EQ(m.Video().Mode(), DisplayMode::Graphics320x200);
    // Legible: the prompt's letters stand in a bright colour on their black boxes.
    const int row = static_cast<int>(shown.find(kPrompt) / 40) + 1;
    const Rgb6 ink = m.Video().Colours()[TextColourAt(m, row, 1)];
    EXPECT_GE(std::max({ink.red, ink.green, ink.blue}), 40) << TextColourAt(m, row, 1);
  });
  replay.Key('x');
  const ProgramResult result = replay.Run();
  EXPECT_FALSE(replay.Host().TimedOut());
  EXPECT_TRUE(replay.StepsDone());
  EXPECT_EQ(result.status, c.error_number);
  EXPECT_NE(shown.find(report), std::string::npos) << shown;
  EXPECT_EQ(result.errors.rfind("\n" + report, 0), 0u) << result.errors;
  EXPECT_TRUE(result.errors.ends_with("\n" + std::string(kPrompt))) << result.errors;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(replay.M().Video().Mode(), DisplayMode::Text80x25);
}

constexpr const char* kNotFound = "File not found";
constexpr const char* kBadMode = "Bad file mode";
constexpr const char* kPastEnd = "Input past end of file";

// The palettes have 12 bytes a record: 1536 bytes hold 128 of the 256. The images have a
// 7-byte header: 3 bytes cut it short, 1007 bytes cut the picture short.
INSTANTIATE_TEST_SUITE_P(
    DataFiles, SpoiltPictures,
    ::testing::Values(SpoiltPicture{"TitlePaletteMissing", "zerlin.pal", std::nullopt, false, kNotFound, 53},
                      SpoiltPicture{"TitlePaletteCut", "zerlin.pal", 1536, false, kPastEnd, 62},
                      SpoiltPicture{"TitlePaletteEmpty", "zerlin.pal", 0, false, kPastEnd, 62},
                      SpoiltPicture{"TitleImageMissing", "zerlin.bsv", std::nullopt, false, kNotFound, 53},
                      SpoiltPicture{"TitleImageHeaderCut", "zerlin.bsv", 3, false, kBadMode, 54},
                      SpoiltPicture{"TitleImageCut", "zerlin.bsv", 1007, false, kBadMode, 54},
                      SpoiltPicture{"TitleImageEmpty", "zerlin.bsv", 0, false, kBadMode, 54},
                      SpoiltPicture{"BoardPaletteMissing", "board.pal", std::nullopt, true, kNotFound, 53},
                      SpoiltPicture{"BoardPaletteCut", "board.pal", 1536, true, kPastEnd, 62},
                      SpoiltPicture{"BoardPaletteEmpty", "board.pal", 0, true, kPastEnd, 62},
                      SpoiltPicture{"BoardImageMissing", "board.bsv", std::nullopt, true, kNotFound, 53},
                      SpoiltPicture{"BoardImageCut", "board.bsv", 1007, true, kBadMode, 54},
                      SpoiltPicture{"BoardImageEmpty", "board.bsv", 0, true, kBadMode, 54}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFiles, TheCreditsMeetAPaletteSpoiltAfterTheTitleWasShown) {
  DataCopy data;
  Replay replay(GoodSetting(), MouseFitted::Yes, data.Folder());
  replay.WaitForMenu().Probe([&](Machine&) { data.Spoil("zerlin.pal", 100); }).ClickMenu(4);
  replay.WaitUntil(UntilScreenShows(replay.Host(), std::string(kPrompt))).Key(' ');
  const ProgramResult result = replay.Run();
  EXPECT_TRUE(replay.StepsDone());
  EXPECT_EQ(result.status, 62);
  EXPECT_EQ(result.errors.rfind("\nInput past end of file in module HEXAVARION", 0), 0u) << result.errors;
}

// Sounds: the game goes on, silent for the one sound.

enum class Ending { Win, Loss };

struct SpoiltSound {
  const char* name;
  const char* file;
  std::optional<uintmax_t> keep_bytes;  // none: the file is missing
  Ending ending;
  size_t times_played;  // by the game's script, with the file in place
};

class SpoiltSounds : public ::testing::TestWithParam<SpoiltSound> {};

TEST_P(SpoiltSounds, LeaveTheGamePlayableAndSilentForThatSoundWithOneDiagnostic) {
  const SpoiltSound& c = GetParam();
  DataCopy data;
  data.Spoil(c.file, c.keep_bytes);
  Replay replay(GoodSetting(), MouseFitted::Yes, data.Folder());
  if (c.ending == Ending::Win) {
    WinTwoPlayerGame(replay);
  } else {
    LoseTwoPlayerGame(replay);
  }
  const ProgramResult result = ThenExit(replay).Run();
  ExpectOrderlyEnd(replay, result);
  // The title music twice, four spoken pieces a guess, the ending's sound.
  const size_t guesses = c.ending == Ending::Win ? 3 : 8;
  const size_t all_sounds = 2 + 4 * guesses + 1;
  const auto& transfers = replay.Host().Transfers();
  EXPECT_EQ(transfers.size(), all_sounds - c.times_played);
  const std::vector<uint8_t> own = WavSamples(c.file);
  for (const PlayedTransfer& transfer : transfers) {
    const size_t n = std::min<size_t>({100, own.size(), transfer.samples.size()});
    EXPECT_FALSE(std::equal(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(n), transfer.samples.begin()))
        << transfer.transfer;
  }
  ASSERT_EQ(replay.Host().Diagnostics().size(), 1u);
  EXPECT_NE(replay.Host().Diagnostics()[0].find(c.file), std::string::npos) << replay.Host().Diagnostics()[0];
}

// Each sound file missing in turn, and a few empty or cut short. The win speaks 3 0, 2 1 and
// 0 4; the loss eight times 0 0.
INSTANTIATE_TEST_SUITE_P(
    DataFiles, SpoiltSounds,
    ::testing::Values(SpoiltSound{"TitleMusicMissing", "Zerlin.wav", std::nullopt, Ending::Win, 2},
                      SpoiltSound{"TitleMusicEmpty", "Zerlin.wav", 0, Ending::Win, 2},
                      SpoiltSound{"NumberZeroMissing", "0.WAV", std::nullopt, Ending::Win, 2},
                      SpoiltSound{"NumberOneMissing", "1.WAV", std::nullopt, Ending::Win, 1},
                      SpoiltSound{"NumberTwoMissing", "2.WAV", std::nullopt, Ending::Win, 1},
                      SpoiltSound{"NumberThreeMissing", "3.WAV", std::nullopt, Ending::Win, 1},
                      SpoiltSound{"NumberFourMissing", "4.WAV", std::nullopt, Ending::Win, 1},
                      SpoiltSound{"NumberFourEmpty", "4.WAV", 0, Ending::Win, 1},
                      SpoiltSound{"FirstJoinMissing", "SOSTA1.WAV", std::nullopt, Ending::Win, 3},
                      SpoiltSound{"SecondJoinMissing", "SOSTA2.WAV", std::nullopt, Ending::Win, 3},
                      SpoiltSound{"SecondJoinOnlyAHeader", "SOSTA2.WAV", 44, Ending::Win, 3},
                      SpoiltSound{"WinMissing", "youwin.wav", std::nullopt, Ending::Win, 1},
                      SpoiltSound{"WinCutInsideTheHeader", "youwin.wav", 30, Ending::Win, 1},
                      SpoiltSound{"LossMissing", "youlose.wav", std::nullopt, Ending::Loss, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// BLASTER settings that name no card, another card, or nothing.

enum class Start { Plays, Refused };

struct BadSetting {
  const char* name;
  const char* blaster;
  Start start;
  const char* diagnostic;  // the start of the one diagnostic line; nullptr: none
  bool channel_message;    // the DMA layer's message on the game screen
  bool heard;              // the card played the game's sounds
};

class BadSettings : public ::testing::TestWithParam<BadSetting> {};

constexpr const char* kCardMessage = "Hexavarion requires a SoundBlaster compatible card.";
constexpr const char* kChannelMessage = "DMA channels 0-3 only are supported.";

TEST_P(BadSettings, NeverHangAndLeaveTheGamePlayableOrRefuseIt) {
  const BadSetting& c = GetParam();
  ScriptHost::Options options = GoodSetting();
  options.environment = {{"BLASTER", c.blaster}};
  Replay replay(options);
  if (c.start == Start::Refused) {
    const ProgramResult result = replay.Run();
    EXPECT_FALSE(replay.Host().TimedOut());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, std::string(kCardMessage) + "\n");
    return;
  }
  replay.WaitForMenu().Probe([&](Machine& m) {
    EXPECT_EQ(ScreenText(m).find(kChannelMessage) != std::string::npos, c.channel_message) << ScreenText(m);
  });
  WinTwoPlayerGame(replay);
  const ProgramResult result = ThenExit(replay).Run();
  ExpectOrderlyEnd(replay, result);
  EXPECT_EQ(replay.Host().Transfers().empty(), !c.heard);
  const auto& diagnostics = replay.Host().Diagnostics();
  if (!c.diagnostic) {
    EXPECT_TRUE(diagnostics.empty()) << diagnostics.front();
    return;
  }
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0].rfind(c.diagnostic, 0), 0u) << diagnostics[0];
}

constexpr const char* kNoCard = "No sound card answers at port ";
constexpr const char* kNoEnd = "A sound on DMA channel 3 did not end";

INSTANTIATE_TEST_SUITE_P(
    Blaster, BadSettings,
    ::testing::Values(BadSetting{"WrongBasePort", "A240 I5 D1", Start::Plays, kNoCard, false, false},
                      BadSetting{"OtherEightBitChannel", "A220 I5 D3", Start::Plays, kNoEnd, false, false},
                      BadSetting{"SixteenBitChannel", "A220 I5 D5", Start::Plays, nullptr, true, false},
                      BadSetting{"ChannelNine", "A220 I5 D9", Start::Plays, nullptr, true, false},
                      BadSetting{"BaseOfOneDigit", "A2X0 I5 D1", Start::Plays, kNoCard, false, false},
                      BadSetting{"BaseOnTheDmaControllersPorts", "A1 I5 D1", Start::Plays, kNoCard, false, false},
                      BadSetting{"BaseOnTheVgaPorts", "A3C0 I5 D1", Start::Plays, kNoCard, false, false},
                      BadSetting{"FieldsOutOfOrderAndTooLong", "D1 I5 A2200", Start::Plays, nullptr, false, true},
                      BadSetting{"NoFieldAtAll", "xyz", Start::Refused, nullptr, false, false},
                      BadSetting{"ALetterAlone", "A", Start::Refused, nullptr, false, false},
                      BadSetting{"NoHexDigits", "AZZZ I9 D9", Start::Refused, nullptr, false, false},
                      BadSetting{"SmallLetters", "a220 i5 d1", Start::Refused, nullptr, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The window's close button, in every state the program waits in.

struct CloseCase {
  const char* name;
  void (*reach)(Replay&);
};

class CloseButton : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseButton, EndsAtTheNextServicePointWithStatusZeroAndNothingPrinted) {
  const CloseCase& c = GetParam();
  Replay replay;
  c.reach(replay);
  EmuTime closed_at{-1};
  replay.Probe([&](Machine& m) { closed_at = m.Now(); }).Close();
  const ProgramResult result = replay.Run();
  EXPECT_FALSE(replay.Host().TimedOut());
  EXPECT_TRUE(replay.StepsDone());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, "");
  EXPECT_GE(replay.M().Now(), closed_at);
  EXPECT_LE(replay.M().Now() - closed_at, Machine::kServicePeriod);
}

INSTANTIATE_TEST_SUITE_P(
    Window, CloseButton,
    ::testing::Values(
        CloseCase{"TitleMenu", [](Replay& r) { r.WaitForMenu().Wait(100ms); }},
        CloseCase{"CreditsFade",
                  [](Replay& r) {
                    r.WaitForMenu().ClickMenu(4);
                    r.WaitForText(18, 5, "  Program, sounds and images by ");
                    r.Wait(300ms);
                  }},
        CloseCase{"CodeEntry",
                  [](Replay& r) {
                    r.WaitForMenu().ClickMenu(2).WaitForMenu().ClickMenu(1).Pegs({1, 2}).Wait(50ms);
                  }},
        CloseCase{"SpokenScore",
                  [](Replay& r) {
                    r.WaitForMenu().ClickMenu(2).WaitForMenu().ClickMenu(1);
                    r.Pegs({1, 2, 3, 4}).Pegs({5, 6, 7, 8}).Wait(1s);
                    r.Probe([&r](Machine&) { EXPECT_GE(r.Host().Transfers().size(), 2u); });  // speaking
                  }},
        CloseCase{"ClosingFade", [](Replay& r) {
                    r.WaitForMenu().ClickMenu(2).WaitForMenu().ClickMenu(1);
                    r.Pegs({1, 2, 3, 4}).Pegs({1, 2, 3, 4});
                    r.WaitUntil([](Machine& m) { return m.Video().Colours()[251].green >= 30; });
                    r.Probe([](Machine& m) { EXPECT_LT(m.Video().Colours()[251].green, 63); });
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Window, ACloseOnTheTimelineEndsTheRunWithinAServicePeriodOfIt) {
  Replay replay;
  replay.Host().Close(3s + 250us);
  const ProgramResult result = replay.Run();
  EXPECT_FALSE(replay.Host().TimedOut());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "");
  EXPECT_GE(replay.M().Now(), 3s + 250us);
  EXPECT_LE(replay.M().Now(), 3s + 250us + Machine::kServicePeriod);
}

// Closing the window on the error report ends the run at the next service point as a key
// would have ended the report: its text on standard error, its own status.
TEST(Window, CloseOnTheErrorReportEndsAsAKeyWould) {
  DataCopy data;
  data.Spoil("board.pal", std::nullopt);
  Replay replay(GoodSetting(), MouseFitted::Yes, data.Folder());
  replay.WaitForMenu().ClickMenu(1).WaitUntil(UntilScreenShows(replay.Host(), std::string(kPrompt)));
  EmuTime closed_at{-1};
  replay.Wait(100ms).Probe([&](Machine& m) { closed_at = m.Now(); }).Close();
  const ProgramResult result = replay.Run();
  EXPECT_FALSE(replay.Host().TimedOut());
  EXPECT_TRUE(replay.StepsDone());
  EXPECT_EQ(result.status, 53);
  EXPECT_EQ(result.output, "");
  EXPECT_NE(result.errors.find("File not found in module HEXAVARION"), std::string::npos) << result.errors;
  EXPECT_LE(replay.M().Now() - closed_at, Machine::kServicePeriod);
}

// A highlight that pulses changes the colours many times a retrace: the host must be handed a
// frame at every retrace, 70 a second evenly spaced, not in bursts.
TEST(Window, APulsingHighlightReachesTheHostAtEveryRetrace) {
  ScriptHost::Options options = GoodSetting();
  options.keep_frames = true;
  Replay replay(options);
  replay.WaitForMenu().Move(300, 146).Wait(2s).Close();
  replay.Run();
  ASSERT_TRUE(replay.StepsDone());
  std::vector<EmuTime> times;
  for (const RecordedFrame& frame : replay.Host().Frames()) {
    if (frame.at >= replay.M().Now() - 1500ms) times.push_back(frame.at);
  }
  ASSERT_GE(times.size(), 2u);
  // The red holds for two steps once a cycle: a retrace may then find nothing changed.
  // The VGA's vertical retrace comes 70 times a second.
  EXPECT_NEAR(static_cast<double>(times.size()), 1.5 * 70, 4);
  const EmuTime retrace = EmuTime(1s) / 70;
  for (size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], retrace - Machine::kServicePeriod) << i;
    EXPECT_LE(times[i] - times[i - 1], 2 * retrace + Machine::kServicePeriod) << i;
  }
}

}  // namespace
}  // namespace hexavarion::testing
