// Whole-program replays of the start-up, the title menu and the credits.
#include <gtest/gtest.h>

#include <algorithm>

#include "dac_watch.h"
#include "replay.h"

namespace hexavarion::testing {
namespace {

constexpr Rgb6 kPlain{1, 1, 63};

// The highlighted line is red, pulsing between 1 and 63.
bool Highlighted(const Rgb6& colour) { return colour.red > 40 && colour.green <= 1 && colour.blue <= 1; }


struct RefusalCase {
  const char* name;
  const char* blaster;  // nullptr: not set
  MouseFitted mouse;
  const char* message;
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, EndOnTheTextScreenWithTheMessageAndStatusZero) {
  const RefusalCase& c = GetParam();
  ScriptHost::Options options;
  if (c.blaster) options.environment = {{"BLASTER", c.blaster}};
  Replay replay(options, c.mouse);
  const ProgramResult result = replay.Run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, std::string(c.message) + "\n");
  EXPECT_EQ(replay.M().Video().Mode(), DisplayMode::Text80x25);
  EXPECT_EQ(replay.M().Video().TextColumns(), 80);
}

constexpr const char* kCardMessage = "Hexavarion requires a SoundBlaster compatible card.";
constexpr const char* kMouseMessage = "Hexavarion requires a mouse.";

INSTANTIATE_TEST_SUITE_P(DeviceChecks, Refusals,
                         ::testing::Values(RefusalCase{"NoBlaster", nullptr, MouseFitted::Yes, kCardMessage},
                                           RefusalCase{"NoDmaField", "A220 I5", MouseFitted::Yes, kCardMessage},
                                           RefusalCase{"DmaChannelZero", "A220 I5 D0", MouseFitted::Yes, kCardMessage},
                                           RefusalCase{"IrqZero", "A220 I0 D1", MouseFitted::Yes, kCardMessage},
                                           RefusalCase{"NoBlasterNoMouse", nullptr, MouseFitted::No, kCardMessage},
                                           RefusalCase{"NoMouse", "A220 I5 D1", MouseFitted::No, kMouseMessage}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceChecks, SetTheMasterVolumeAndTheSpeakerBeforeRefusingAMissingMouse) {
  Replay replay(GoodSetting(), MouseFitted::No);
  replay.Run();
  EXPECT_TRUE(MachineProbe(replay.M()).Sound().Processor().SpeakerOn());
  replay.M().Out8(0x224, 0x22);  // mixer index: master volume
  EXPECT_EQ(replay.M().In8(0x225), 0xFF);
}

TEST(TitleMenu, AGoodStartShowsOnePlayerSoundOnAndPlaysTheMusic) {
  Replay replay;
  replay.WaitForMenu().Wait(200ms).Probe([&](Machine& m) {
    EXPECT_EQ(ReadText(m, 18, 15, 8), "   START");
    EXPECT_EQ(ReadText(m, 19, 15, 11), " PLAYERS: 1");
    EXPECT_EQ(ReadText(m, 20, 15, 10), "  SOUND: Y");
    EXPECT_EQ(ReadText(m, 21, 15, 9), "  CREDITS");
    EXPECT_EQ(ReadText(m, 22, 15, 7), "   EXIT");
    for (int n = 1; n <= 5; ++n) {
      EXPECT_EQ(TextColourAt(m, 17 + n, 18), 249 + n);
      EXPECT_EQ(m.Video().Colours()[249 + n], kPlain);
    }
    EXPECT_EQ(m.Video().Colours()[15], (Rgb6{63, 63, 63}));
  });
  replay.Close();
  const ProgramResult result = replay.Run();
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(replay.StepsDone());
  ASSERT_FALSE(replay.Host().Transfers().empty());
  const PlayedTransfer& music = replay.Host().Transfers().front();
  EXPECT_EQ(music.rate_hz, 8000u);
  const std::vector<uint8_t> tune = WavSamples("Zerlin.wav");
  ASSERT_GE(tune.size(), 100u);
  ASSERT_GE(music.samples.size(), 100u);
  EXPECT_TRUE(std::equal(music.samples.begin(), music.samples.begin() + 100, tune.begin()));
}

TEST(TitleMenu, AClickBeforeAnyItemParksThePointerAndDoesNothing) {
  Replay replay;
  replay.WaitForMenu().Click(100, 100).Wait(50ms).Probe([&](Machine& m) {
    // ItemRowEnd is still 0: the pointer goes to y = -4, brought inside the range at 0.
    EXPECT_EQ(replay.Host().PointerMoves().back(), (PointerState{false, 412, 0}));
    EXPECT_TRUE(m.Pointer().visible);  // the menu was set up and drawn again
    EXPECT_EQ(ReadText(m, 19, 15, 11), " PLAYERS: 1");
  });
  replay.Close();
  EXPECT_EQ(replay.Run().status, 0);
  EXPECT_TRUE(replay.StepsDone());
}

struct LeaveCase {
  const char* name;
  int x;
  int y;
};

class StickyHighlight : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(StickyHighlight, LeavingAnItemLeftUpOrDownKeepsIt) {
  const LeaveCase& c = GetParam();
  Replay replay;
  replay.WaitForMenu().Move(300, 146).Wait(20ms).Probe([](Machine& m) {
    EXPECT_TRUE(Highlighted(m.Video().Colours()[251]));
  });
  replay.Move(c.x, c.y).Wait(20ms).Click(c.x, c.y).WaitForMenu().Wait(20ms).Probe([](Machine& m) {
    EXPECT_EQ(ReadText(m, 19, 15, 11), " PLAYERS: 2");
  });
  replay.Close();
  replay.Run();
  EXPECT_TRUE(replay.StepsDone());
}

INSTANTIATE_TEST_SUITE_P(TitleMenu, StickyHighlight,
                         ::testing::Values(LeaveCase{"left", 100, 146}, LeaveCase{"up", 300, 20},
                                           LeaveCase{"down", 300, 190}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TitleMenu, XOf410NeitherEntersNorLeavesAnItem) {
  Replay replay;
  replay.WaitForMenu().Move(410, 154).Wait(30ms).Probe([](Machine& m) {
    EXPECT_EQ(m.Video().Colours()[252], kPlain);  // not entered
  });
  replay.Move(300, 154).Wait(30ms).Move(410, 154).Wait(30ms).Probe([](Machine& m) {
    EXPECT_TRUE(Highlighted(m.Video().Colours()[252]));  // not left: still highlighted
  });
  replay.Move(411, 154).Wait(30ms).Probe([](Machine& m) {
    EXPECT_EQ(m.Video().Colours()[252], kPlain);  // right of 410 clears it
  });
  replay.Close();
  replay.Run();
  EXPECT_TRUE(replay.StepsDone());
}

TEST(TitleMenu, TheHighlightPulsesOneStepEveryFiftyPolls) {
  Replay replay;
  std::vector<uint8_t> reds;
  replay.WaitForMenu().Move(300, 170).Wait(5ms);
  replay.Then([&](Machine& m) {
    reds.push_back(m.Video().Colours()[254].red);
    return reds.size() >= 3000;  // three seconds of service points
  });
  replay.Close();
  replay.Run();
  ASSERT_EQ(reds.size(), 3000u);
  // The red runs down to 2, holds, drops to 1 and climbs back; one cycle takes about a second.
  const auto lowest = std::ranges::min(reds);
  const auto highest = std::ranges::max(reds);
  EXPECT_EQ(lowest, 1);
  EXPECT_EQ(highest, 63);
  int cycles = 0;
  for (size_t i = 1; i < reds.size(); ++i) cycles += reds[i] == 63 && reds[i - 1] != 63;
  EXPECT_GE(cycles, 2);
  EXPECT_LE(cycles, 6);
}

TEST(TitleMenu, AHeldButtonRepeatsNoAction) {
  Replay replay;
  replay.WaitForMenu().Move(300, 146).Wait(20ms).Buttons(1).Wait(300ms).Buttons(0).Wait(30ms).Probe(
      [&](Machine& m) {
        EXPECT_EQ(ReadText(m, 19, 15, 11), " PLAYERS: 2");  // one click, one toggle
        EXPECT_GT(replay.Host().PointerMoves().size(), 10u);  // parked again at every poll
      });
  replay.Close();
  replay.Run();
  EXPECT_TRUE(replay.StepsDone());
}

TEST(TitleMenu, PlayersAndSoundToggleAndTheLinesReturnToPlain) {
  Replay replay;
  replay.WaitForMenu().ClickMenu(2).Wait(30ms).Probe([](Machine& m) {
    EXPECT_EQ(ReadText(m, 19, 15, 11), " PLAYERS: 2");
  });
  replay.ClickMenu(2).Wait(30ms).ClickMenu(3).Wait(30ms).Probe([](Machine& m) {
    EXPECT_EQ(ReadText(m, 19, 15, 11), " PLAYERS: 1");
    EXPECT_EQ(ReadText(m, 20, 15, 10), "  SOUND: N");
    for (int entry = 250; entry <= 254; ++entry) EXPECT_EQ(m.Video().Colours()[entry], kPlain) << entry;
  });
  replay.ClickMenu(3).Wait(30ms).Probe([](Machine& m) { EXPECT_EQ(ReadText(m, 20, 15, 10), "  SOUND: Y"); });
  replay.Close();
  replay.Run();
  EXPECT_TRUE(replay.StepsDone());
  EXPECT_EQ(replay.Host().Transfers().size(), 1u);  // switching SOUND back on starts no music
}

TEST(TitleMenu, ExitEndsWithStatusZeroAndNothingPrinted) {
  Replay replay;
  replay.WaitForMenu().ClickMenu(5);
  const ProgramResult result = replay.Run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, "");
  EXPECT_FALSE(replay.Host().TimedOut());
}

TEST(Credits, KeysEndOneWaitEachAndTheFadesAlwaysComplete) {
  Replay replay;
  EmuTime started{0};
  EmuTime back{0};
  // Two keys typed at the title menu, which never reads them: they end the first two waits.
  replay.WaitForMenu().Key('a').Key('b').ClickMenu(4).Probe([&](Machine& m) { started = m.Now(); });
  replay.WaitForText(18, 5, "  Program, sounds and images by ");
  replay.WaitForText(18, 5, "           Beta Tester          ");
  replay.WaitForText(18, 5, "         We two consist          ").Wait(500ms).Key('c');  // during the fades
  replay.WaitForText(22, 5, "        other programmers       ").Wait(4s).Probe([](Machine& m) {
    EXPECT_EQ(ReadText(m, 18, 5, 32), "    The routines for viewing    ");  // still waiting
  });
  replay.Key('d').WaitForMenu().Probe([&](Machine& m) {
    back = m.Now();
    EXPECT_EQ(ReadText(m, 21, 15, 9), "  CREDITS");
  });
  replay.Wait(30ms).Probe([](Machine& m) { EXPECT_EQ(m.Video().Colours()[253], kPlain); });
  replay.Close();
  replay.Run();
  EXPECT_TRUE(replay.StepsDone());
  // Four screens of three fade cycles, 108 steps of a 5000-iteration pause each.
  EXPECT_GE(back - started, 4 * 3 * 108 * 5000 * 1500ns);
}

TEST(Credits, EachScreenStartsBrightAndFadesThreeTimesDownToTen) {
  Replay replay;
  const auto watch = DacWatch::On(replay.M());
  replay.WaitForMenu().ClickMenu(4).Key(' ').Key(' ').Key(' ').Key(' ');
  replay.WaitForMenu().Wait(30ms).Close();
  replay.Run();
  // Each screen's colour at fade level v: red, green and blue each 0, v or v / 2.
  struct Screen {
    Rgb6 bright;  // v = 63, as each screen starts
    Rgb6 at_40;
    Rgb6 darkest;  // v = 10
  };
  constexpr std::array<Screen, 4> kScreens = {{
      {{0, 63, 0}, {0, 40, 0}, {0, 10, 0}},
      {{0, 31, 63}, {0, 20, 40}, {0, 5, 10}},
      {{63, 31, 0}, {40, 20, 0}, {10, 5, 0}},
      {{63, 0, 31}, {40, 0, 20}, {10, 0, 5}},
  }};
  const std::vector<DacWrite> all = watch->To(250);
  const auto first = std::ranges::find_if(all, [](const DacWrite& w) { return w.colour == Rgb6{0, 63, 0}; });
  // A screen: its start, then three times 63 down to 10 and back up, 54 steps each way.
  constexpr long kPerScreen = 1 + 3 * 2 * 54;
  ASSERT_GE(all.end() - first, 4 * kPerScreen);
  for (size_t s = 0; s < kScreens.size(); ++s) {
    SCOPED_TRACE("screen " + std::to_string(s + 1));
    const auto screen = first + static_cast<long>(s) * kPerScreen;
    EXPECT_EQ(screen[0].colour, kScreens[s].bright);
    EXPECT_EQ(screen[1 + 23].colour, kScreens[s].at_40);
    EXPECT_EQ(screen[1 + 53].colour, kScreens[s].darkest);
    EXPECT_EQ(screen[1 + 54].colour, kScreens[s].darkest);  // the way back up starts at 10
    EXPECT_EQ(screen[kPerScreen - 1].colour, kScreens[s].bright);
  }
  // Back at the menu CREDITS is drawn highlighted, and the parked pointer clears it.
  std::vector<Rgb6> credits_line;
  for (const DacWrite& w : watch->To(253)) {
    if (w.at > first[4 * kPerScreen - 1].at) credits_line.push_back(w.colour);
  }
  // (the title palette's own entry comes first, as the title is loaded again)
  const auto lit = std::ranges::find(credits_line, Rgb6{63, 0, 0});
  ASSERT_NE(lit, credits_line.end());
  ASSERT_NE(lit + 1, credits_line.end());
  EXPECT_EQ(lit[1], kPlain);
}

}  // namespace
}  // namespace hexavarion::testing
