// The behaviour of the original the port keeps on purpose, one row for each entry of
// docs/quirks.md under the same name. Each row fails when its quirk is "fixed".
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dac_watch.h"
#include "machine/testing/machine_probe.h"
#include "match/board.h"
#include "mouse/mouse.h"
#include "replay.h"
#include "runtime/picture_files.h"
#include "runtime/screen.h"
#include "runtime/sprites.h"
#include "runtime_fixture.h"
#include "sound/blaster.h"
#include "sound/mixer.h"
#include "sound/wav.h"
#include "sound_test_support.h"

namespace hexavarion::testing {
namespace {

// A replay that gives up after a minute of emulated time: a row whose quirk was "fixed"
// fails on the step that never happens rather than after the usual twenty minutes.
ScriptHost::Options Short() {
  ScriptHost::Options options = GoodSetting();
  options.time_limit = std::chrono::minutes(1);
  return options;
}

// Two players, sound off, the code 1 2 3 4 set: the board waits for the first guess.
Replay& TwoPlayerBoard(Replay& replay) {
  replay.WaitForMenu().ClickMenu(2).WaitForMenu().ClickMenu(3).WaitForMenu().ClickMenu(1);
  return replay.Pegs({1, 2, 3, 4});
}

// Presses and releases the left button at (x, y) in driver units, then waits a little.
Replay& PressAt(Replay& replay, int x, int y) {
  return replay.Move(x, y).Wait(10ms).Buttons(1).Wait(20ms).Buttons(0).Wait(20ms);
}

// Where a pick of colour c parks the pointer: one pixel right of the peg, on y 35.
PointerState ParkedFor(int colour) {
  return {true, static_cast<int16_t>(2 * (169 + 17 * (colour - 1) + 12) - 2), 35};
}

void ImageOneByteRight() {
  const TempFolder folder("hexavarion_quirk_image");
  // Header FDh, segment, offset (unused), length 2; then the data bytes 07h 09h.
  const std::vector<char> bytes = {'\xFD', 0, 0, 0, 0, 2, 0, 7, 9};
  folder.Write("one.bsv", std::string_view(bytes.data(), bytes.size()));
  TestMachine t(MachineOptions{true, {folder}});
  t.Pixel(0, 0) = 5;
  LoadImage(t.p, "one.bsv");
  EXPECT_EQ(t.Pixel(0, 0), 5);  // kept
  EXPECT_EQ(t.Pixel(1, 0), 7);
  EXPECT_EQ(t.Pixel(2, 0), 9);
}

void CoverPastTheEdge() {
  TestMachine t(MachineOptions{true, {HEXAVARION_DATA_DIR}});
  PrepareBoard(t.p);
  EXPECT_EQ(t.p.board.PegSprite[0][0], 11 * 8);  // eleven columns: 310 to 320
  EXPECT_EQ(t.p.board.PegSprite[0][1], 12);
  // The eleventh column of the cover's first row is byte 320 x 1 + 320: pixel (0, 2).
  std::array<int16_t, 2 + 66> sprite{};
  t.Pixel(0, 2) = 0x5A;
  CaptureSprite(t.p, 310, 1, 320, 12, sprite);
  EXPECT_EQ(sprite[2 + 5] & 0xFF, 0x5A);  // byte 10 of the row: the low half of word 5
}

void SpriteCornerCheck() {
  TestMachine t;
  // A 4 by 1 sprite of 01h bytes put at x = -2: its corner (1, 0) is on the screen, so it is
  // drawn, its first two bytes wrapping to the end of the 64 KiB window.
  const std::array<int16_t, 4> sprite = {32, 1, 0x0101, 0x0101};
  XorSprite(t.p, -2, 0, sprite);
  EXPECT_EQ(t.Pixel(0, 0), 1);
  EXPECT_EQ(t.Pixel(1, 0), 1);
  EXPECT_EQ(t.machine.Screen()[0xFFFF], 1);
}

void SetPalSixteenBits() {
  TestMachine t;
  // 256 x 256 wraps to 0 in 16 bits: entry 1 becomes black, not blue 1.
  SetPal(t.p, 1, 0, 256, 0);
  EXPECT_EQ(t.machine.Video().Colours()[1], (Rgb6{0, 0, 0}));
}

void StickyHighlight() {
  Replay replay(Short());
  replay.WaitForMenu().Move(300, 146).Wait(20ms).Move(100, 146).Wait(20ms).Click(100, 146).WaitForMenu();
  replay.WaitForText(19, 15, " PLAYERS: 2").Close();
  replay.Run();
}

void ClickBeforeAnyItem() {
  Replay replay(Short());
  replay.WaitForMenu().Click(100, 100).Probe([&](Machine&) {
    EXPECT_EQ(replay.Host().PointerMoves().back(), (PointerState{false, 412, 0}));
  });
  replay.Close();
  replay.Run();
}

// The colours the menu wrote into entry 254 (EXIT, highlighted), over a little more than
// one cycle of the pulse.
std::vector<DacWrite> WatchPulse() {
  Replay replay(Short());
  const auto watch = DacWatch::On(replay.M());
  replay.WaitForMenu().Move(300, 170).WaitUntil([&](Machine&) { return watch->To(254).size() >= 200; }, "200 writes");
  replay.Close();
  replay.Run();
  return watch->To(254);
}

void PulseCycle() {
  const std::vector<DacWrite> all = WatchPulse();
  // From the menu drawn with EXIT lit (63): steps 1..61 write 62 down to 2, step 62 writes
  // nothing (the hold at 2), steps 63..124 write 1 up to 62, and the count starts over one
  // poll after 6200: 63 again.
  const auto lit = std::ranges::find_if(all, [](const DacWrite& w) { return w.colour == Rgb6{63, 0, 0}; });
  ASSERT_GE(all.end() - lit, 126);
  const std::vector<DacWrite> w(lit, all.end());
  EXPECT_EQ(w[1].colour, (Rgb6{62, 1, 1}));
  EXPECT_EQ(w[61].colour, (Rgb6{2, 1, 1}));
  EXPECT_EQ(w[62].colour, (Rgb6{1, 1, 1}));
  EXPECT_EQ(w[123].colour, (Rgb6{62, 1, 1}));
  EXPECT_EQ(w[124].colour, (Rgb6{63, 1, 1}));
  const auto interval = [&](size_t i) { return static_cast<double>((w[i].at - w[i - 1].at).count()); };
  EXPECT_NEAR(interval(62) / interval(2), 2.0, 0.05);  // the hold: two steps of 50 polls
  EXPECT_LT(interval(124) / interval(2), 0.1);         // one poll
}

void SoundOnWaitsForAGame() {
  Replay replay(Short());
  replay.WaitForMenu().ClickMenu(3).WaitForMenu().ClickMenu(3).WaitForMenu().Wait(100ms).Close();
  replay.Run();
  EXPECT_EQ(replay.Host().Transfers().size(), 1u);  // the title music of the start only
}

void KeysWaitForTheCredits() {
  Replay replay(Short());
  replay.WaitForMenu().Key('a').Wait(20ms).ClickMenu(4);
  // The key typed at the menu ends the first credits screen's wait.
  replay.WaitForText(18, 5, "           Beta Tester          ").Close();
  replay.Run();
}

void ConfirmAnywhere() {
  Replay replay(Short());
  TwoPlayerBoard(replay).Move(PegPoint(3).first, 30).Wait(20ms);
  // Pointed at 3, then pressed far to the left on row 29: colour 3 is confirmed.
  PressAt(replay, 20, 30).Probe([&](Machine&) { EXPECT_EQ(replay.Host().PointerMoves().back(), ParkedFor(3)); });
  // Row 34 lies inside the peg's box but is never tested: nothing is picked.
  PressAt(replay, PegPoint(5).first, 35).Probe([&](Machine&) {
    EXPECT_EQ(replay.Host().PointerMoves().back(), ParkedFor(3));
  });
  replay.Close();
  replay.Run();
}

void HalvesToEven() {
  Replay replay(Short());
  TwoPlayerBoard(replay);
  // Mouse x 375: 186.5 goes to 186, the left edge of peg 2, so nothing is picked (rounding
  // half up would give 187, inside). 395: 196.5 goes to 196, inside peg 2 (up: 197, its edge).
  PressAt(replay, 375, 30).Probe([&](Machine&) { EXPECT_EQ(replay.Host().PointerMoves().back(), ParkedFor(4)); });
  PressAt(replay, 395, 30).Probe([&](Machine&) { EXPECT_EQ(replay.Host().PointerMoves().back(), ParkedFor(2)); });
  replay.Close();
  replay.Run();
}

void ClicksLostWhileSpeaking() {
  ScriptHost::Options options = Short();
  options.seconds_since_midnight = 0;  // the code 1 4 7 6
  Replay replay(options);
  size_t moves = 0;
  replay.WaitForMenu().ClickMenu(1).Pegs({2, 3, 5, 8});
  // The score "0, wrong place, 0, right place" is being spoken: a click on peg 1 now is lost.
  replay.Probe([&](Machine&) { moves = replay.Host().PointerMoves().size(); });
  PressAt(replay, PegPoint(1).first, PegPoint(1).second).Wait(6s);
  replay.Probe([&](Machine&) { EXPECT_EQ(replay.Host().PointerMoves().size(), moves); }).Close();
  replay.Run();
}

void EndingTexts() {
  Replay won(Short());
  TwoPlayerBoard(won).Pegs({1, 2, 3, 4}).WaitForText(25, 24, "You win(Enter)").Close();
  won.Run();
  Replay lost(Short());
  TwoPlayerBoard(lost);
  for (int turn = 1; turn <= 8; ++turn) lost.Pegs({5, 6, 7, 8});
  lost.WaitForText(25, 22, "You Lose(Enter)").Close();
  lost.Run();
}

void BlasterEveryPosition() {
  ScriptHost::Options options;
  options.environment = {{"BLASTER", "XD3A240 I10"}};
  SoundRig rig(options);
  int16_t dma = 0, base = 0, irq = 0;
  ReadBlasterSettings(rig.p, dma, base, irq);
  EXPECT_EQ(dma, 3);       // inside a word that is no field of its own
  EXPECT_EQ(base, 0x240);
  EXPECT_EQ(irq, 1);       // one digit
}

void VolumeCarry() {
  SoundRig rig;
  int16_t right = 16;  // 15 x 16 + 16 = 256: the right half carries into the left
  int16_t left = 15;
  MasterVolume(rig.p, right, left, 0);
  MasterVolume(rig.p, right, left, 1);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 0);
}

void DspVersionText() {
  constexpr uint16_t kStandIn = 0x280;
  SoundRig rig;
  rig.p.sound.SbBase = kStandIn;
  PortRecorder dsp;
  AnswerAsDsp(dsp, kStandIn);
  dsp.scripted[kStandIn + 0x0A] = {3, 10};
  MachineProbe(rig.machine).MapDevice(kStandIn, kStandIn + 0x0F, dsp);
  EXPECT_FLOAT_EQ(DspVersion(rig.p), 3.1f);
}

void BufferReusedWhilePlaying() {
  const TempFolder folder("hexavarion_quirk_buffer");
  WriteWav(folder / "a.wav", std::vector<uint8_t>(16000, 0x11));  // 2 s at 8000 Hz
  WriteWav(folder / "b.wav", std::vector<uint8_t>(16000, 0x22));
  SoundRig rig({}, {folder});
  ASSERT_EQ(ResetDsp(rig.p), -1);
  SetSpeaker(rig.p, 1);
  PlayWav(rig.p, "a.wav", 8000);
  rig.Wait(50ms);
  PlayWav(rig.p, "b.wav", 8000);
  rig.Wait(200ms);
  const auto& transfers = rig.host.Transfers();
  ASSERT_EQ(transfers.size(), 2u);
  // The first sound's last samples, due while b.wav was read into the buffer, are b.wav's
  // (as the card plays them: 11h and 22h come out scaled by the volume).
  const std::vector<uint8_t>& first = transfers[0].samples;
  EXPECT_NE(first.front(), first.back());
  EXPECT_EQ(first.back(), transfers[1].samples.front());
}

void CreditsFourthScreen() {
  Replay replay(Short());
  replay.WaitForMenu().ClickMenu(4).Key(' ').Key(' ').Key(' ');
  replay.WaitForText(21, 5, "on the Internet and were made by").Close();
  replay.Run();
}

void ThunkBuilt() {
  ScriptHost host;
  Machine machine(host, {});
  Program p(machine);
  int16_t ax = 0, bx = 0, cx = 0, dx = 0;
  MouseDriver(p, ax, bx, cx, dx);  // works before the thunk exists
  EXPECT_EQ(ax, -1);
  BuildMouseThunk(p);
  ASSERT_EQ(p.mouse.MouseThunk.size(), 57u);
  EXPECT_EQ(p.mouse.MouseThunk.substr(0, 3), "\x55\x89\xE5");
  EXPECT_EQ(p.mouse.MouseThunk.substr(29, 2), "\xCD\x33");  // INT 33h
}

struct Quirk {
  const char* name;
  void (*check)();
};
void PrintTo(const Quirk& quirk, std::ostream* out) { *out << quirk.name; }

class KeptQuirks : public ::testing::TestWithParam<Quirk> {};

TEST_P(KeptQuirks, StayAsTheOriginalHadThem) { GetParam().check(); }

INSTANTIATE_TEST_SUITE_P(
    Quirks, KeptQuirks,
    ::testing::Values(Quirk{"ImageOneByteRight", ImageOneByteRight}, Quirk{"CoverPastTheEdge", CoverPastTheEdge},
                      Quirk{"SpriteCornerCheck", SpriteCornerCheck}, Quirk{"SetPalSixteenBits", SetPalSixteenBits},
                      Quirk{"StickyHighlight", StickyHighlight}, Quirk{"ClickBeforeAnyItem", ClickBeforeAnyItem},
                      Quirk{"PulseCycle", PulseCycle}, Quirk{"SoundOnWaitsForAGame", SoundOnWaitsForAGame},
                      Quirk{"KeysWaitForTheCredits", KeysWaitForTheCredits}, Quirk{"ConfirmAnywhere", ConfirmAnywhere},
                      Quirk{"HalvesToEven", HalvesToEven}, Quirk{"ClicksLostWhileSpeaking", ClicksLostWhileSpeaking},
                      Quirk{"EndingTexts", EndingTexts}, Quirk{"BlasterEveryPosition", BlasterEveryPosition},
                      Quirk{"VolumeCarry", VolumeCarry}, Quirk{"DspVersionText", DspVersionText},
                      Quirk{"BufferReusedWhilePlaying", BufferReusedWhilePlaying},
                      Quirk{"CreditsFourthScreen", CreditsFourthScreen}, Quirk{"ThunkBuilt", ThunkBuilt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hexavarion::testing
