// Whole scripted games: the code, the guesses, the pins, the spoken score, the endings and
// the abandon, checked in screen memory, the DAC and the sounds the card played.
#include <gtest/gtest.h>

#include <algorithm>

#include "replay.h"

namespace hexavarion::testing {
namespace {

constexpr uint8_t kRightPlace = 69;   // pin colour: right colour in the right place
constexpr uint8_t kRightColour = 219;  // pin colour: right colour in the wrong place
constexpr uint8_t kNoPin = 0;          // in the expectations: the pin hole as the board has it



// The pin boxes of a turn, pins 1 to 4 (left column top, left bottom, right top, right bottom).
constexpr std::array<std::array<int, 2>, 8> kPinRows = {
    {{20, 27}, {40, 47}, {61, 68}, {81, 88}, {104, 111}, {124, 131}, {149, 156}, {170, 177}}};

uint8_t PinAt(Machine& m, int turn, int pin) {
  const int x = pin <= 2 ? 143 : 150;
  const int y = kPinRows[turn - 1][(pin - 1) % 2];
  const uint8_t colour = m.Screen()[320 * y + x];
  return colour == kRightPlace || colour == kRightColour ? colour : kNoPin;
}

// The program's own first player: reaches the board with the given number of players.
Replay& StartMatch(Replay& replay, int players, bool sound = true) {
  replay.WaitForMenu();
  if (players == 2) replay.ClickMenu(2).WaitForMenu();
  if (!sound) replay.ClickMenu(3).WaitForMenu();
  return replay.ClickMenu(1);
}


std::vector<std::string> Names(const std::vector<PlayedTransfer>& transfers, size_t from) {
  // Which file each transfer played, by its first samples (a sound cut short by the next one
  // has its last milliseconds overwritten by the next file being read into the buffer).
  static const std::vector<std::string> files = {"Zerlin.wav", "0.WAV",      "1.WAV",      "2.WAV",
                                                 "3.WAV",      "4.WAV",      "SOSTA1.WAV", "SOSTA2.WAV",
                                                 "youwin.wav", "youlose.wav"};
  std::vector<std::string> names;
  for (size_t i = from; i < transfers.size(); ++i) {
    std::string name = "?";
    for (const std::string& file : files) {
      const std::vector<uint8_t> samples = WavSamples(file);
      const size_t n = std::min(samples.size(), transfers[i].samples.size()) / 2;
      if (n > 0 && std::equal(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(n),
                              transfers[i].samples.begin())) {
        name = file;
        break;
      }
    }
    names.push_back(name);
  }
  return names;
}

TEST(Match, TwoPlayersWonOnTheFirstGuess) {
  Replay replay;
  StartMatch(replay, 2).Pegs({1, 2, 3, 4}).Pegs({1, 2, 3, 4});
  replay.WaitUntil(MessageAtFullGreen).Probe([](Machine& m) {
    EXPECT_TRUE(Shows(m, 25, 24, "You win(Enter)"));
    EXPECT_EQ(TextColourAt(m, 25, 24), 251);
    for (int pin = 1; pin <= 4; ++pin) EXPECT_EQ(PinAt(m, 1, pin), kRightPlace) << pin;
    EXPECT_FALSE(m.Pointer().visible);
  });
  replay.Enter().WaitForMenu().Wait(20ms);
  replay.Close();
  EXPECT_EQ(replay.Run().status, 0);
  EXPECT_TRUE(replay.StepsDone());
  const auto& transfers = replay.Host().Transfers();
  EXPECT_EQ(Names(transfers, 0), (std::vector<std::string>{"Zerlin.wav", "0.WAV", "SOSTA1.WAV", "4.WAV", "SOSTA2.WAV",
                                                           "youwin.wav", "Zerlin.wav"}));
  // Each spoken piece starts after the one before has played to its end.
  for (size_t i = 2; i <= 4; ++i) {
    const EmuTime length = std::chrono::seconds(transfers[i - 1].samples.size()) / transfers[i - 1].rate_hz;
    EXPECT_GE(transfers[i].started - transfers[i - 1].started, length) << i;
    EXPECT_EQ(transfers[i].samples, WavSamples(Names(transfers, i)[0])) << i;
  }
  for (size_t i = 1; i <= 4; ++i) EXPECT_EQ(transfers[i].rate_hz, 8000u);
  EXPECT_EQ(transfers[5].rate_hz, 11111u);  // 11000 Hz asked for: TC 166 plays at 1 MHz / 90
}

TEST(Match, TwoPlayersWonOnTheEighthGuess) {
  Replay replay;
  StartMatch(replay, 2, false).Pegs({1, 2, 3, 4});
  for (int turn = 1; turn <= 7; ++turn) replay.Pegs({5, 6, 7, 8});
  replay.Pegs({1, 2, 3, 4});
  replay.WaitForText(25, 24, "You win(Enter)").Probe([](Machine& m) {
    for (int pin = 1; pin <= 4; ++pin) EXPECT_EQ(PinAt(m, 8, pin), kRightPlace);
    for (int turn = 1; turn <= 7; ++turn) EXPECT_NE(PinAt(m, turn, 1), kRightColour);
  });
  replay.Enter().WaitForMenu().Close();
  replay.Run();
  EXPECT_TRUE(replay.StepsDone());
  EXPECT_EQ(replay.Host().Transfers().size(), 1u);  // sound off: only the first title music
}

TEST(Match, LostAfterEightGuesses) {
  Replay replay;
  StartMatch(replay, 2).Pegs({1, 2, 3, 4});
  for (int turn = 1; turn <= 8; ++turn) replay.Pegs({5, 6, 7, 8});
  replay.WaitUntil(MessageAtFullRed).Probe([](Machine& m) {
    EXPECT_TRUE(Shows(m, 25, 22, "You Lose(Enter)"));
  });
  replay.Key('x').Escape().Wait(100ms).Probe([](Machine& m) {
    EXPECT_TRUE(Shows(m, 25, 22, "You Lose(Enter)"));  // only Enter leaves
  });
  replay.Enter().WaitForMenu().Wait(50ms).Close();
  replay.Run();
  EXPECT_TRUE(replay.StepsDone());
  const auto names = Names(replay.Host().Transfers(), 0);
  EXPECT_EQ(names[names.size() - 2], "youlose.wav");
  EXPECT_EQ(names.back(), "Zerlin.wav");  // the title music again after a finished game
}

struct ScoreCase {
  const char* name;
  std::array<int, 4> guess;  // against the code 1 2 3 4
  std::array<uint8_t, 4> pins;
  std::vector<std::string> spoken;
};

class Scoring : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(Scoring, PinsSecondKindFirstAndTheCountsSpoken) {
  const ScoreCase& c = GetParam();
  Replay replay;
  StartMatch(replay, 2).Pegs({1, 2, 3, 4}).Pegs({c.guess[0], c.guess[1], c.guess[2], c.guess[3]});
  replay.Wait(6s).Probe([&](Machine& m) {  // the score has been spoken
    for (int pin = 1; pin <= 4; ++pin) EXPECT_EQ(PinAt(m, 1, pin), c.pins[pin - 1]) << pin;
  });
  replay.Close();
  replay.Run();
  EXPECT_TRUE(replay.StepsDone());
  const auto names = Names(replay.Host().Transfers(), 1);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + std::min<size_t>(4, names.size())), c.spoken);
}

INSTANTIATE_TEST_SUITE_P(
    Match, Scoring,
    ::testing::Values(
        ScoreCase{"TwoWrongPlaceOneRightPlace", {1, 3, 2, 5}, {kRightColour, kRightColour, kRightPlace, kNoPin},
                  {"2.WAV", "SOSTA1.WAV", "1.WAV", "SOSTA2.WAV"}},
        ScoreCase{"AllInTheWrongPlaces", {2, 1, 4, 3}, {kRightColour, kRightColour, kRightColour, kRightColour},
                  {"4.WAV", "SOSTA1.WAV", "0.WAV", "SOSTA2.WAV"}},
        ScoreCase{"NoColourOfTheCode", {5, 6, 7, 8}, {kNoPin, kNoPin, kNoPin, kNoPin}, {"0.WAV", "SOSTA1.WAV", "0.WAV", "SOSTA2.WAV"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Match, ARepeatedColourIsRefusedAndThePositionPickedAgain) {
  Replay replay;
  // The code 1 1 2 3 4: the second 1 is refused; likewise in the guess.
  StartMatch(replay, 2, false).Pegs({1, 1, 2, 3, 4}).Pegs({5, 5, 6, 7, 8});
  replay.Wait(100ms).Probe([](Machine& m) {
    for (int pin = 1; pin <= 4; ++pin) EXPECT_EQ(PinAt(m, 1, pin), kNoPin);  // 5 6 7 8 against 1 2 3 4
    // Row 1, position 2 (x 48, y 19) holds colour 6's peg: the bar's pixels, drawn on the
    // hole's 0 background.
    for (int y = 0; y < 13; ++y) {
      for (int x = 0; x < 12; ++x) {
        const uint8_t peg = m.Screen()[320 * (23 + y) + 254 + x];
        if (peg != 0) {
          ASSERT_EQ(m.Screen()[320 * (19 + y) + 48 + x], peg) << x << "," << y;
        }
      }
    }
  });
  replay.Pegs({1, 2, 3, 4}).WaitForText(25, 24, "You win(Enter)");
  replay.Close();
  replay.Run();
  EXPECT_TRUE(replay.StepsDone());
}

TEST(Match, EscapeWhileTheCodeIsEnteredGoesBackWithoutMusic) {
  Replay replay;
  StartMatch(replay, 2).Pegs({3}).Escape().WaitForMenu().Wait(50ms).Probe([](Machine& m) {
    for (int entry = 250; entry <= 254; ++entry) EXPECT_EQ(m.Video().Colours()[entry], (Rgb6{1, 1, 63}));
  });
  replay.Close();
  replay.Run();
  EXPECT_TRUE(replay.StepsDone());
  EXPECT_EQ(replay.Host().Transfers().size(), 1u);
}

TEST(Match, EscapeWhileAGuessIsPickedGoesBackWithoutMusic) {
  Replay replay;
  StartMatch(replay, 2).Pegs({1, 2, 3, 4}).Pegs({5, 6}).Escape().WaitForMenu().Wait(50ms);
  replay.Close();
  replay.Run();
  EXPECT_TRUE(replay.StepsDone());
  EXPECT_EQ(Names(replay.Host().Transfers(), 0), std::vector<std::string>{"Zerlin.wav"});
}


// The codes the generator draws for these times of day, as the game has always drawn them:
// a change of the generator or of the way the code is drawn from it changes them.
struct SeedCase {
  const char* name;
  double seconds_since_midnight;
  std::array<int, 4> code;
};

class OnePlayer : public ::testing::TestWithParam<SeedCase> {};

TEST_P(OnePlayer, TheDrawnCodeFollowsTheSeed) {
  const SeedCase& c = GetParam();
  ScriptHost::Options options = GoodSetting();
  options.seconds_since_midnight = c.seconds_since_midnight;
  Replay replay(options);
  StartMatch(replay, 1, false).Pegs({c.code[0], c.code[1], c.code[2], c.code[3]});
  replay.WaitForText(25, 24, "You win(Enter)").Close();
  replay.Run();
}

INSTANTIATE_TEST_SUITE_P(Match, OnePlayer,
                         ::testing::Values(SeedCase{"Midnight", 0.0, {1, 4, 7, 6}},
                                           SeedCase{"OneInTheMorning", 3600.25, {3, 5, 1, 2}},
                                           SeedCase{"Afternoon", 45296.78, {8, 3, 6, 4}},
                                           SeedCase{"LastHundredth", 86399.99, {4, 7, 1, 6}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hexavarion::testing
