// PlayWav: the files it plays, checked as what the card played (ScriptHost's transfers)
// and as what it left in SoundBuffer at 2000h:0000h (physical 20000h).
#include <gtest/gtest.h>

#include <string>

#include <algorithm>

#include "sound/blaster.h"
#include "sound/dma.h"
#include "sound/mixer.h"
#include "sound/wav.h"
#include "sound_test_support.h"

namespace hexavarion {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kSoundBuffer = 0x20000;

// The card set up as the start-up does it: speaker on, master volume FFh.
struct WavRig : SoundRig {
  explicit WavRig(const std::filesystem::path& folder) : SoundRig({}, {folder}) {
    SetSpeaker(p, -1);
    int16_t right = 15, left = 15;
    MasterVolume(p, right, left, 0);
  }
  // Polls DmaDone 10 ms apart, then lets the last service point hand the last samples over.
  void WaitForTheEnd() {
    while (DmaDone(p) == 0) Wait(10ms);
    Wait(2ms);
  }
  std::vector<uint8_t> AllPlayed() const {
    std::vector<uint8_t> all;
    for (const PlayedTransfer& t : host.Transfers()) all.insert(all.end(), t.samples.begin(), t.samples.end());
    return all;
  }
};

TEST(PlayWav, SoundOffOpensNothingAndReturnsAtOnce) {
  const TempFolder folder("hexavarion_wav_off");
  WriteWav(folder / "a.wav", CountingSamples(100));
  WavRig rig(folder);
  rig.p.SoundFlag = "N";
  const EmuTime before = rig.machine.Now();
  PlayWav(rig.p, "a.wav", 8000);
  PlayWav(rig.p, "missing.wav", 8000);
  EXPECT_EQ(rig.machine.Now(), before);  // not even a directory search
  rig.Wait(100ms);
  EXPECT_TRUE(rig.host.Transfers().empty());
  EXPECT_TRUE(rig.host.Diagnostics().empty());
}

TEST(PlayWav, SoundOffLeavesARunningSoundPlaying) {
  const TempFolder folder("hexavarion_wav_off_running");
  WriteWav(folder / "a.wav", CountingSamples(400));
  WavRig rig(folder);
  PlayWav(rig.p, "a.wav", 8000);
  rig.p.SoundFlag = "N";
  PlayWav(rig.p, "a.wav", 8000);
  rig.WaitForTheEnd();
  ASSERT_EQ(rig.host.Transfers().size(), 1u);
  EXPECT_EQ(rig.host.Transfers()[0].samples.size(), 400u);
}

TEST(PlayWav, AShortFileIsOneTransferOfItsSamplesAndTheRestOfTheBufferZero) {
  // 1000 bytes: 44 of header, 956 samples.
  const TempFolder folder("hexavarion_wav_short");
  const std::vector<uint8_t> samples = CountingSamples(956);
  WriteWav(folder / "Short.WAV", samples);
  WavRig rig(folder);
  std::fill_n(rig.machine.Ram().begin() + kSoundBuffer, 32768, uint8_t{0x55});
  PlayWav(rig.p, "short.wav", 8000);
  EXPECT_EQ(DmaDone(rig.p), 0);  // returned while it plays
  const auto buffer = rig.machine.Ram().subspan(kSoundBuffer, 32768);
  EXPECT_TRUE(std::equal(samples.begin(), samples.end(), buffer.begin()));
  EXPECT_TRUE(std::all_of(buffer.begin() + 956, buffer.begin() + 32767, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(buffer[32767], 0x55);  // the buffer is 32767 bytes, not 32768
  rig.WaitForTheEnd();
  ASSERT_EQ(rig.host.Transfers().size(), 1u);
  EXPECT_EQ(rig.host.Transfers()[0].rate_hz, 8000u);
  EXPECT_EQ(rig.host.Transfers()[0].samples, samples);
}

TEST(PlayWav, AFullBufferIsOneTransferAndTheCallReturnsWhileItPlays) {
  const TempFolder folder("hexavarion_wav_full");
  const std::vector<uint8_t> samples = CountingSamples(32767);
  WriteWav(folder / "full.wav", samples);
  WavRig rig(folder);
  const EmuTime before = rig.machine.Now();
  PlayWav(rig.p, "full.wav", 8000);
  // The open and the read of 32767 bytes are charged (about 38 ms); 4 s of sound is not.
  EXPECT_LT(rig.machine.Now() - before, 100ms);
  EXPECT_EQ(DmaDone(rig.p), 0);
  rig.WaitForTheEnd();
  ASSERT_EQ(rig.host.Transfers().size(), 1u);
  EXPECT_EQ(rig.host.Transfers()[0].samples, samples);
}

TEST(PlayWav, ALongFilePlaysEverySampleInOrderAndNothingElse) {
  struct Case {
    size_t samples;
    std::vector<size_t> transfers;
  };
  // 100000 bytes: 99956 samples, three full chunks and 1655. Two whole chunks exactly: two
  // transfers and no empty third.
  int table_row = 0;
  for (const Case& c : {Case{99956, {32767, 32767, 32767, 1655}}, Case{65534, {32767, 32767}}}) {
    SCOPED_TRACE("row " + std::to_string(++table_row));
    const TempFolder folder("hexavarion_wav_long");
    const std::vector<uint8_t> samples = CountingSamples(c.samples);
    WriteWav(folder / "long.wav", samples);
    WavRig rig(folder);
    // 22050 Hz (TC 211, played at 22222 Hz) keeps the seconds of sound few.
    PlayWav(rig.p, "long.wav", 22050);
    EXPECT_EQ(DmaDone(rig.p), 0);  // returned while the last chunk plays
    rig.WaitForTheEnd();
    std::vector<size_t> lengths;
    for (const PlayedTransfer& t : rig.host.Transfers()) {
      lengths.push_back(t.samples.size());
      EXPECT_EQ(t.rate_hz, 22222u);
    }
    EXPECT_EQ(lengths, c.transfers);
    EXPECT_EQ(rig.AllPlayed(), samples);
  }
}

TEST(PlayWav, AFileWithoutSamplesStartsNothingAndSaysSoOnce) {
  const TempFolder folder("hexavarion_wav_empty");
  WriteWav(folder / "header.wav", {});  // 44 bytes
  folder.Write("tiny.wav", "RIFF");
  WavRig rig(folder);
  for (const char* name : {"missing.wav", "header.wav", "tiny.wav", "missing.wav"}) {
    PlayWav(rig.p, name, 8000);
    EXPECT_EQ(DmaDone(rig.p), -1) << name;
  }
  rig.Wait(50ms);
  EXPECT_TRUE(rig.host.Transfers().empty());
  EXPECT_EQ(rig.host.Diagnostics().size(), 1u);
}

TEST(PlayWav, ComesOutOfTheCardAsItsSamplesAtTheRateOfItsTimeConstant) {
  // The game's start-up from BLASTER on, then a file at each of the game's two rates:
  // 8000 Hz (TC 131, 125 us) and 11000 Hz (TC 166: the card plays 1 MHz / 90 = 11111 Hz).
  struct Case {
    int32_t rate;
    uint32_t played_hz;
    EmuTime sample_period;
  };
  int table_row = 0;
  for (const Case& c : {Case{8000, 8000, 125us}, Case{11000, 11111, 90us}}) {
    SCOPED_TRACE("row " + std::to_string(++table_row));
    const TempFolder folder("hexavarion_wav_end_to_end");
    const std::vector<uint8_t> samples = CountingSamples(2000);
    WriteWav(folder / "youwin.wav", samples);
    SoundRig rig({.environment = {{"BLASTER", "A220 I5 D1 H5 P330 T6"}}}, {folder});
    rig.p.sound = SoundState{};
    ReadBlasterSettings(rig.p, rig.p.sound.SbDma, rig.p.sound.SbBase, rig.p.sound.SbIrq);
    SetSpeaker(rig.p, -1);
    int16_t right = 15, left = 15;
    MasterVolume(rig.p, right, left, 0);
    PlayWav(rig.p, "youwin.wav", c.rate);
    const EmuTime started = rig.machine.Now();
    while (DmaDone(rig.p) == 0) {
    }
    const EmuTime took = rig.machine.Now() - started;
    rig.Wait(2ms);
    ASSERT_EQ(rig.host.Transfers().size(), 1u);
    EXPECT_EQ(rig.host.Transfers()[0].rate_hz, c.played_hz);
    EXPECT_EQ(rig.host.Transfers()[0].samples, samples);
    // The last sample is due 1999 periods after the first; the card reads each at the first
    // service point (one a millisecond) at or after its time.
    EXPECT_GE(took, c.sample_period * 1999);
    EXPECT_LE(took, c.sample_period * 1999 + 2ms);
    EXPECT_TRUE(rig.host.Diagnostics().empty());
  }
}

TEST(PlayWav, TheWrongBaseOrChannelStaysPlayableWithOneDiagnostic) {
  struct Case {
    const char* blaster;
    EmuTime longest_wait;  // for the four pieces of a spoken score, 100 ms of sound each
  };
  for (const Case& c : {Case{"A240 I5 D1", 20ms}, Case{"A220 I5 D3", 4 * 160ms}}) {
    SCOPED_TRACE(c.blaster);
    const TempFolder folder("hexavarion_wav_wrong");
    WriteWav(folder / "0.WAV", CountingSamples(800));
    SoundRig rig({.environment = {{"BLASTER", c.blaster}}}, {folder});
    rig.p.sound = SoundState{};
    ReadBlasterSettings(rig.p, rig.p.sound.SbDma, rig.p.sound.SbBase, rig.p.sound.SbIrq);
    SetSpeaker(rig.p, -1);
    const EmuTime start = rig.machine.Now();
    for (int piece = 0; piece < 4; ++piece) {
      PlayWav(rig.p, "0.WAV", 8000);
      while (DmaDone(rig.p) == 0) {
      }
    }
    EXPECT_LE(rig.machine.Now() - start, c.longest_wait + 4 * 10ms) << c.blaster;  // plus the file reads
    EXPECT_TRUE(rig.host.Transfers().empty()) << c.blaster;
    EXPECT_EQ(rig.host.Diagnostics().size(), 1u) << c.blaster;
  }
}

}  // namespace
}  // namespace hexavarion
