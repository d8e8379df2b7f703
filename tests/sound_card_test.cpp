// The sound card through its ports at 220h: the DSP's reset, status and commands, the mixer
// registers, and the samples a DMA transfer hands to the host.
#include <gtest/gtest.h>

#include <string>

#include <algorithm>

#include "sound_test_support.h"

namespace hexavarion {
namespace {

using namespace std::chrono_literals;

constexpr uint16_t kMixerIndex = 0x224;
constexpr uint16_t kMixerData = 0x225;
constexpr uint16_t kReset = 0x226;
constexpr uint16_t kReadData = 0x22A;
constexpr uint16_t kWrite = 0x22C;
constexpr uint16_t kReadStatus = 0x22E;

struct Card {
  void Dsp(std::initializer_list<uint8_t> bytes) {
    for (const uint8_t b : bytes) m.Out8(kWrite, b);
  }
  void SetMixer(uint8_t index, uint8_t value) {
    m.Out8(kMixerIndex, index);
    m.Out8(kMixerData, value);
  }
  uint8_t Mixer(uint8_t index) {
    m.Out8(kMixerIndex, index);
    return m.In8(kMixerData);
  }
  // Channel 1 as the game programs it, for playback (mode 49h) or recording (45h) of
  // `length` bytes at page 2, address 0000h: physical 20000h.
  void ProgramChannel(uint8_t channel, uint8_t mode, uint16_t length) {
    constexpr std::array<uint16_t, 4> kPages = {0x87, 0x83, 0x81, 0x82};
    const uint16_t n = static_cast<uint16_t>(length - 1);
    const uint16_t address_port = static_cast<uint16_t>(channel * 2);
    m.Out8(0x0A, static_cast<uint8_t>(channel + 4));
    m.Out8(0x0C, 0x00);
    m.Out8(0x0B, mode);
    m.Out8(address_port, 0x00);
    m.Out8(address_port, 0x00);
    m.Out8(kPages[channel], 0x02);
    m.Out8(static_cast<uint16_t>(address_port + 1), static_cast<uint8_t>(n & 0xFF));
    m.Out8(static_cast<uint16_t>(address_port + 1), static_cast<uint8_t>(n >> 8));
    m.Out8(0x0A, channel);
  }
  // The DSP's normal 8-bit output of `length` bytes: TC (40h), then 14h with length - 1.
  void StartOutput(uint8_t time_constant, uint16_t length) {
    const uint16_t n = static_cast<uint16_t>(length - 1);
    Dsp({0x40, time_constant, 0x14, static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>(n >> 8)});
  }
  // Speaker on (D1h), master volume FFh, `samples` at 20000h on channel 1, TC 131: 8000 Hz.
  void PlayAt8000(const std::vector<uint8_t>& samples) {
    Dsp({0xD1});
    SetMixer(0x22, 0xFF);
    std::ranges::copy(samples, m.Ram().begin() + 0x20000);
    ProgramChannel(1, 0x49, static_cast<uint16_t>(samples.size()));
    StartOutput(131, static_cast<uint16_t>(samples.size()));
  }
  uint16_t Count(uint16_t port) {
    const uint8_t low = m.In8(port);
    return static_cast<uint16_t>(low | (m.In8(port) << 8));
  }
  void Wait(EmuTime time) { m.Charge(Work::SpinIteration, static_cast<uint64_t>(time / CostOf(Work::SpinIteration))); }
  size_t Played() const {
    size_t total = 0;
    for (const PlayedTransfer& t : host.Transfers()) total += t.samples.size();
    return total;
  }

  ScriptHost host;
  Machine m{host, {}};
};

TEST(SoundCard, ResetAnswersAAInTheReadBuffer) {
  Card card;
  Machine& m = card.m;
  EXPECT_EQ(m.In8(kReadStatus) & 0x80, 0);  // nothing waiting
  m.Out8(kReset, 1);
  EXPECT_EQ(m.In8(kReadStatus) & 0x80, 0);  // not before the reset ends
  m.Out8(kReset, 0);
  EXPECT_EQ(m.In8(kReadStatus) & 0x80, 0x80);
  EXPECT_EQ(m.In8(kReadData), 0xAA);
  EXPECT_EQ(m.In8(kReadStatus) & 0x80, 0);
  EXPECT_EQ(m.In8(kWrite) & 0x80, 0);  // ready for a byte
}

TEST(SoundCard, VersionIs302AndDirectInputIsSilence) {
  Card card;
  card.Dsp({0xE1});
  EXPECT_EQ(card.m.In8(kReadData), 3);
  EXPECT_EQ(card.m.In8(kReadData), 2);
  card.Dsp({0x20});
  EXPECT_EQ(card.m.In8(kReadStatus) & 0x80, 0x80);
  EXPECT_EQ(card.m.In8(kReadData), 0x80);
  // E1h as the sample byte of a direct output (10h) is not a command: nothing to read.
  card.Dsp({0x10, 0xE1});
  EXPECT_EQ(card.m.In8(kReadStatus) & 0x80, 0);
}

TEST(SoundCard, MixerRegistersKeepTheirBits) {
  struct Case {
    uint8_t index;
    uint8_t written;
    uint8_t read;
  };
  Card card;
  int table_row = 0;
  for (const Case& c : {Case{0x04, 0xA5, 0xA5}, Case{0x0A, 0xFF, 0x0F}, Case{0x0C, 0xFF, 0x2E},
                        Case{0x0E, 0xFF, 0x22}, Case{0x22, 0x3C, 0x3C}, Case{0x26, 0x12, 0x12},
                        Case{0x28, 0xF0, 0xF0}, Case{0x2E, 0x0F, 0x0F}, Case{0xD8, 0x00, 0xFF},
                        Case{0x30, 0x00, 0xFF}}) {
    SCOPED_TRACE("row " + std::to_string(++table_row));
    card.SetMixer(c.index, c.written);
    EXPECT_EQ(card.Mixer(c.index), c.read) << "register " << std::hex << int{c.index};
  }
  EXPECT_EQ(card.Mixer(0x22), 0x3C);  // each register keeps its own value
}

TEST(SoundCard, ATransferPlaysEachByteAtItsRateAndEndsAtTerminalCount) {
  Card card;
  const std::vector<uint8_t> samples = {0x10, 0x20, 0xF0, 0x80, 0x00, 0xFF};
  card.PlayAt8000(samples);
  EXPECT_EQ(card.Count(0x03), 5);  // nothing moves before the next service point
  card.Wait(100ms);
  ASSERT_EQ(card.host.Transfers().size(), 1u);
  EXPECT_EQ(card.host.Transfers()[0].rate_hz, 8000u);
  EXPECT_EQ(card.host.Transfers()[0].samples, samples);
  EXPECT_EQ(card.Count(0x03), 0xFFFF);
}

TEST(SoundCard, ATransferTakesItsLengthTimesThePeriod) {
  // 800 bytes at TC 166: 90 us each, 72 ms; the count reaches FFFFh then, not before.
  Card card;
  card.Dsp({0xD1});
  card.ProgramChannel(1, 0x49, 800);
  card.StartOutput(166, 800);
  card.Wait(70ms);
  EXPECT_NE(card.Count(0x03), 0xFFFF);
  card.Wait(4ms);
  EXPECT_EQ(card.Count(0x03), 0xFFFF);
  EXPECT_EQ(card.host.Transfers()[0].rate_hz, 11111u);  // 1 MHz / 90
}

TEST(SoundCard, BytesAreReadFromMemoryWhenTheyAreDue) {
  // 80 samples at 8000 Hz take 10 ms; half-way through the buffer is overwritten with 22h.
  Card card;
  card.PlayAt8000(std::vector<uint8_t>(80, 0x11));
  card.Wait(5ms);
  std::fill_n(card.m.Ram().begin() + 0x20000, 80, uint8_t{0x22});
  card.Wait(20ms);
  ASSERT_EQ(card.host.Transfers().size(), 1u);
  const std::vector<uint8_t>& played = card.host.Transfers()[0].samples;
  ASSERT_EQ(played.size(), 80u);
  const auto first_new = std::ranges::find(played, 0x22);
  EXPECT_TRUE(std::all_of(played.begin(), first_new, [](uint8_t s) { return s == 0x11; }));
  EXPECT_TRUE(std::all_of(first_new, played.end(), [](uint8_t s) { return s == 0x22; }));
  const auto old_count = first_new - played.begin();
  EXPECT_GE(old_count, 30);  // about 40, give or take a service period of 8 samples
  EXPECT_LE(old_count, 50);
}

TEST(SoundCard, SpeakerAndMasterVolumeShapeWhatIsHeard) {
  struct Case {
    bool speaker;
    uint8_t master;
    std::vector<uint8_t> heard;  // for the samples 00h, 40h, 80h, FFh
  };
  // Level 7 (77h) scales around 80h by 7/15: FFh, 127 above, is heard 59 above (BBh).
  // F0h is level 15 left and 0 right: the mono output takes their mean, 7.
  int table_row = 0;
  for (const Case& c : {Case{true, 0xFF, {0x00, 0x40, 0x80, 0xFF}}, Case{false, 0xFF, {0x80, 0x80, 0x80, 0x80}},
                        Case{true, 0x77, {0x45, 0x63, 0x80, 0xBB}}, Case{true, 0xF0, {0x45, 0x63, 0x80, 0xBB}},
                        Case{true, 0x00, {0x80, 0x80, 0x80, 0x80}}}) {
    SCOPED_TRACE("row " + std::to_string(++table_row));
    Card card;
    card.PlayAt8000({0x00, 0x40, 0x80, 0xFF});
    card.SetMixer(0x22, c.master);
    if (!c.speaker) card.Dsp({0xD3});
    card.Wait(10ms);
    ASSERT_EQ(card.host.Transfers().size(), 1u);
    EXPECT_EQ(card.host.Transfers()[0].samples, c.heard) << "master " << std::hex << int{c.master};
  }
}

TEST(SoundCard, EachTransferStartGetsTheNextNumber) {
  Card card;
  card.PlayAt8000({1, 2, 3});
  card.Wait(5ms);
  card.PlayAt8000({4, 5});
  card.Wait(5ms);
  const auto& transfers = card.host.Transfers();
  ASSERT_EQ(transfers.size(), 2u);
  EXPECT_LT(transfers[0].transfer, transfers[1].transfer);
  EXPECT_EQ(transfers[0].samples, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(transfers[1].samples, (std::vector<uint8_t>{4, 5}));
}

TEST(SoundCard, ReprogrammingTheChannelCutsTheRunningTransfer) {
  // 800 bytes would take 100 ms; after 10 ms the channel is masked and set up again.
  Card card;
  card.PlayAt8000(std::vector<uint8_t>(800, 0x90));
  card.Wait(10ms);
  card.ProgramChannel(1, 0x49, 800);
  card.Wait(200ms);
  EXPECT_GE(card.Played(), 70u);
  EXPECT_LE(card.Played(), 90u);
  EXPECT_EQ(card.Count(0x03), 799);  // the new set-up, untouched: no command started it
}

TEST(SoundCard, TheCardTakesItsBytesFromChannelOneOnly) {
  // Programmed on channel 3: the card's requests find channel 1 masked, nothing plays and
  // channel 3's count never moves.
  Card card;
  card.Dsp({0xD1});
  card.ProgramChannel(3, 0x4B, 100);
  card.StartOutput(131, 100);
  card.Wait(100ms);
  EXPECT_EQ(card.Played(), 0u);
  EXPECT_EQ(card.Count(0x07), 99);
}

TEST(SoundCard, HighSpeedOutputTakesItsLengthFromTheBlockSize) {
  // 48h sets 200 bytes (C7h 00h), TC E9h: 23 us a sample, 43478 Hz; 91h starts.
  Card card;
  card.Dsp({0xD1});
  card.ProgramChannel(1, 0x49, 200);
  card.Dsp({0x40, 0xE9, 0x48, 0xC7, 0x00, 0x91});
  card.Wait(10ms);
  ASSERT_EQ(card.host.Transfers().size(), 1u);
  EXPECT_EQ(card.host.Transfers()[0].rate_hz, 43478u);
  EXPECT_EQ(card.host.Transfers()[0].samples.size(), 200u);
  EXPECT_EQ(card.Count(0x03), 0xFFFF);
}

TEST(SoundCard, InputWritesSilenceToMemoryThroughTheChannel) {
  Card card;
  std::fill_n(card.m.Ram().begin() + 0x20000, 20, uint8_t{0x33});
  card.ProgramChannel(1, 0x45, 16);
  card.Dsp({0x40, 131, 0x24, 0x0F, 0x00});  // 24h: 16 bytes in
  card.Wait(10ms);
  EXPECT_TRUE(std::all_of(card.m.Ram().begin() + 0x20000, card.m.Ram().begin() + 0x20010,
                          [](uint8_t b) { return b == 0x80; }));
  EXPECT_EQ(card.m.Ram()[0x20010], 0x33);
  EXPECT_EQ(card.Count(0x03), 0xFFFF);
  EXPECT_EQ(card.Played(), 0u);
}

TEST(SoundCard, HaltKeepsTheTransferInPlaceUntilItContinues) {
  Card card;
  card.PlayAt8000(std::vector<uint8_t>(160, 0x70));  // 20 ms
  card.Wait(5ms);
  card.Dsp({0xD0});
  const size_t at_halt = card.Played();
  card.Wait(50ms);
  EXPECT_LE(card.Played(), at_halt + 8);  // at most what was due before the halt
  EXPECT_LT(card.Played(), 160u);
  card.Dsp({0xD4});
  card.Wait(50ms);
  EXPECT_EQ(card.Played(), 160u);
  EXPECT_EQ(card.Count(0x03), 0xFFFF);
}

TEST(SoundCard, ResetStopsATransfer) {
  Card card;
  card.PlayAt8000(std::vector<uint8_t>(800, 0x70));
  card.Wait(5ms);
  card.m.Out8(kReset, 1);
  card.m.Out8(kReset, 0);
  const size_t at_reset = card.Played();
  card.Wait(50ms);
  EXPECT_EQ(card.Played(), at_reset);
}

}  // namespace
}  // namespace hexavarion
