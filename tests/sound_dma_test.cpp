// DmaPlay, DmaRecord and DmaDone as the bytes they send: one recorder stands in for the
// DMA controller (00h-0Fh, the page registers 80h-8Fh) and for a DSP at 280h, so the test
// sees every write in the order it was made.
#include <gtest/gtest.h>

#include <string>

#include "machine/testing/machine_probe.h"
#include "sound/dma.h"
#include "sound_test_support.h"

namespace hexavarion {
namespace {

using namespace std::chrono_literals;

constexpr uint16_t kStandIn = 0x280;
constexpr uint16_t kDspWrite = kStandIn + 0x0C;

struct StandIns : SoundRig {
  explicit StandIns(int16_t channel = 1) {
    p.sound.SbBase = kStandIn;
    p.sound.SbDma = channel;
    MachineProbe(machine).MapDevice(0x00, 0x0F, ports);
    MachineProbe(machine).MapDevice(0x80, 0x8F, ports);
    MachineProbe(machine).MapDevice(kStandIn, kStandIn + 0x0F, ports);
    AnswerAsDsp(ports, kStandIn);
  }
  std::vector<PortWrite> ControllerWrites() const { return ports.WritesTo(0x00, 0x8F); }
  std::vector<uint8_t> DspBytes() const {
    std::vector<uint8_t> bytes;
    for (const PortWrite& w : ports.WritesTo(kDspWrite, kDspWrite)) bytes.push_back(w.value);
    return bytes;
  }
  PortRecorder ports;
};

TEST(DmaPlay, ProgramsTheControllerThenTheDspInOrder) {
  // Segment 1239h, offset 000Ah: linear 1239Ah, page 1, address 239Ah. 32767 bytes: n = 7FFEh.
  StandIns rig;
  DmaPlay(rig.p, 0x1239, 0x000A, 32767, 8000);
  EXPECT_EQ(rig.ports.writes, (std::vector<PortWrite>{
                                  {0x0A, 0x05},  // mask channel 1
                                  {0x0C, 0x00},  // clear the flip-flop
                                  {0x0B, 0x49},  // single, up, memory to device, channel 1
                                  {0x02, 0x9A},  // address low
                                  {0x02, 0x23},  // address high
                                  {0x83, 0x01},  // page
                                  {0x03, 0xFE},  // count low
                                  {0x03, 0x7F},  // count high
                                  {0x0A, 0x01},  // unmask
                                  {kDspWrite, 0x40},
                                  {kDspWrite, 0x83},  // TC 131: 8000 Hz
                                  {kDspWrite, 0x14},
                                  {kDspWrite, 0xFE},
                                  {kDspWrite, 0x7F},
                              }));
  EXPECT_EQ(rig.p.sound.DmaCountPort, 0x03);
}

TEST(DmaPlay, LengthOneSendsZeroCounts) {
  StandIns rig;
  DmaPlay(rig.p, 0x2000, 0, 1, 8000);
  EXPECT_EQ(rig.ports.WritesTo(0x03, 0x03), (std::vector<PortWrite>{{0x03, 0x00}, {0x03, 0x00}}));
  EXPECT_EQ(rig.DspBytes(), (std::vector<uint8_t>{0x40, 0x83, 0x14, 0x00, 0x00}));
}

TEST(DmaTransfers, EachChannelUsesItsRowOfTheTable) {
  struct Row {
    int16_t channel;
    uint16_t address, count, page;
    uint8_t play_mode, record_mode;
  };
  int table_row = 0;
  for (const Row& row : {Row{0, 0x00, 0x01, 0x87, 0x48, 0x44}, Row{1, 0x02, 0x03, 0x83, 0x49, 0x45},
                         Row{2, 0x04, 0x05, 0x81, 0x4A, 0x46}, Row{3, 0x06, 0x07, 0x82, 0x4B, 0x47}}) {
    SCOPED_TRACE("row " + std::to_string(++table_row));
    for (const bool play : {true, false}) {
      StandIns rig(row.channel);
      // Linear 5A5A5h: page 5, address A5A5h; 256 bytes: n = 00FFh.
      (play ? DmaPlay : DmaRecord)(rig.p, 0x5A5A, 0x0005, 256, 8000);
      const auto c = static_cast<uint8_t>(row.channel);
      EXPECT_EQ(rig.ControllerWrites(), (std::vector<PortWrite>{
                                            {0x0A, static_cast<uint8_t>(c + 4)},
                                            {0x0C, 0x00},
                                            {0x0B, play ? row.play_mode : row.record_mode},
                                            {row.address, 0xA5},
                                            {row.address, 0xA5},
                                            {row.page, 0x05},
                                            {row.count, 0xFF},
                                            {row.count, 0x00},
                                            {0x0A, c},
                                        }))
          << "channel " << row.channel << (play ? " play" : " record");
      EXPECT_EQ(rig.p.sound.DmaCountPort, row.count);
    }
  }
}

TEST(DmaTransfers, TimeConstantsAndPathsByRate) {
  struct Case {
    int32_t rate;
    bool play;
    std::vector<uint8_t> dsp;  // everything written to the DSP; E1h is the version query
  };
  // Length 2: n = 1, sent as 01h 00h.
  int table_row = 0;
  for (const Case& c : {
           Case{8000, true, {0x40, 0x83, 0x14, 0x01, 0x00}},     // 256 - 125 = 131
           Case{8000, false, {0x40, 0x83, 0x24, 0x01, 0x00}},
           Case{11000, true, {0x40, 0xA6, 0x14, 0x01, 0x00}},    // 1000000 \ 11000 = 90
           Case{11000, false, {0x40, 0xA6, 0x24, 0x01, 0x00}},
           Case{22050, true, {0x40, 0xD3, 0x14, 0x01, 0x00}},
           Case{22050, false, {0x40, 0xD3, 0x24, 0x01, 0x00}},
           Case{3000, true, {0x40, 0xB3, 0x14, 0x01, 0x00}},     // 256 - 333 = -77: B3h
           Case{3000, false, {0x40, 0xB3, 0x24, 0x01, 0x00}},
           Case{23000, true, {0xE1, 0x40, 0xD4, 0x48, 0x01, 0x00, 0x91}},  // high speed from 23000 on
           Case{23000, false, {0x40, 0xD5, 0x24, 0x01, 0x00}},             // recording: above 23000
           Case{44100, true, {0xE1, 0x40, 0xE9, 0x48, 0x01, 0x00, 0x91}},  // 59732 = E954h
           Case{44100, false, {0xE1, 0x40, 0xE9, 0x48, 0x01, 0x00, 0x99}}, // 59731 = E953h
           // 256000000 / 23254 = 11008.86: playback drops the fraction (54528 = D500h),
           // recording rounds it (54527 = D4FFh).
           Case{23254, true, {0xE1, 0x40, 0xD5, 0x48, 0x01, 0x00, 0x91}},
           Case{23254, false, {0xE1, 0x40, 0xD4, 0x48, 0x01, 0x00, 0x99}},
       }) {
    SCOPED_TRACE("row " + std::to_string(++table_row));
    StandIns rig;
    rig.ports.scripted[kStandIn + 0x0A] = {3, 2};
    (c.play ? DmaPlay : DmaRecord)(rig.p, 0x2000, 0, 2, c.rate);
    EXPECT_EQ(rig.DspBytes(), c.dsp) << c.rate << (c.play ? " play" : " record");
  }
}

TEST(DmaTransfers, HighSpeedBelowVersionThreeIsRefusedAfterTheController) {
  for (const bool play : {true, false}) {
    StandIns rig;
    rig.ports.scripted[kStandIn + 0x0A] = {2, 1};
    (play ? DmaPlay : DmaRecord)(rig.p, 0x2000, 0, 2, 44100);
    EXPECT_EQ(rig.ControllerWrites().size(), 9u);
    EXPECT_EQ(rig.DspBytes(), (std::vector<uint8_t>{0xE1}));
    EXPECT_EQ(rig.machine.TextScreen(), play ? "You need a Sound Blaster with a DSP v3.x+ to play at high speed.\n"
                                             : "You need a Sound Blaster with a DSP 3.x+ to record at high speed.\n");
    EXPECT_EQ(DmaDone(rig.p), -1);  // nothing was started, so nothing is awaited
  }
}

TEST(DmaTransfers, AChannelAboveThreeIsRefused) {
  StandIns rig(5);
  rig.p.sound.DmaCountPort = 0x07;
  DmaPlay(rig.p, 0x2000, 0, 100, 8000);
  EXPECT_EQ(rig.machine.TextScreen(), "DMA channels 0-3 only are supported.\n");
  DmaRecord(rig.p, 0x2000, 0, 100, 8000);
  EXPECT_EQ(rig.machine.TextScreen(), "DMA channels 0-3 only are supported.\n");  // no second line
  EXPECT_TRUE(rig.ports.writes.empty());
  EXPECT_EQ(rig.p.sound.DmaCountPort, 0x07);
  EXPECT_EQ(DmaDone(rig.p), -1);
}

TEST(DmaDone, ReadsTheCountLowThenHighAndWantsFFFF) {
  struct Case {
    uint8_t low, high;
    int16_t done;
  };
  int table_row = 0;
  for (const Case& c : {Case{0xFF, 0xFF, -1}, Case{0xFF, 0x00, 0}, Case{0x00, 0xFF, 0}, Case{0xFE, 0xFF, 0}}) {
    SCOPED_TRACE("row " + std::to_string(++table_row));
    StandIns rig;
    DmaPlay(rig.p, 0x2000, 0, 32767, 8000);
    rig.ports.writes.clear();
    rig.ports.reads.clear();
    rig.ports.scripted[0x03] = {c.low, c.high};
    EXPECT_EQ(DmaDone(rig.p), c.done) << std::hex << int{c.low} << " " << int{c.high};
    EXPECT_EQ(rig.ports.reads, (std::vector<uint16_t>{0x03, 0x03}));
    EXPECT_TRUE(rig.ports.writes.empty());
  }
}

TEST(DmaDone, BeforeAnyTransferReportsTheEnd) {
  SoundRig rig;
  EXPECT_EQ(rig.p.sound.DmaCountPort, 0);
  EXPECT_EQ(DmaDone(rig.p), -1);
  EXPECT_TRUE(rig.host.Diagnostics().empty());
}

TEST(DmaDone, FollowsTheCardsTransferToItsEnd) {
  // 800 bytes at 8000 Hz: 100 ms on the card at 220h, channel 1.
  SoundRig rig;
  DmaPlay(rig.p, 0x2000, 0, 800, 8000);
  const EmuTime start = rig.machine.Now();
  while (DmaDone(rig.p) == 0) {
  }
  const EmuTime took = rig.machine.Now() - start;
  EXPECT_GE(took, 99ms);
  EXPECT_LE(took, 102ms);
  EXPECT_TRUE(rig.host.Diagnostics().empty());
}

TEST(DmaDone, AChannelTheCardDoesNotUseEndsByTheClock) {
  // BLASTER says D3, the card asks on channel 1: channel 3's count never moves. DmaDone
  // reports the end once the 100 ms the transfer would take, and a margin, have passed.
  SoundRig rig;
  rig.p.sound.SbDma = 3;
  for (int piece = 0; piece < 2; ++piece) {
    DmaPlay(rig.p, 0x2000, 0, 800, 8000);
    const EmuTime start = rig.machine.Now();
    while (DmaDone(rig.p) == 0) {
    }
    const EmuTime took = rig.machine.Now() - start;
    EXPECT_GE(took, 100ms);
    EXPECT_LE(took, 200ms);
  }
  EXPECT_EQ(rig.host.Diagnostics().size(), 1u);
  EXPECT_TRUE(rig.host.Transfers().empty());
}

TEST(DmaDone, NoCardEndsAtOnce) {
  SoundRig rig;
  rig.p.sound.SbBase = 0x240;
  DmaPlay(rig.p, 0x2000, 0, 800, 8000);
  const EmuTime after_play = rig.machine.Now();
  EXPECT_EQ(DmaDone(rig.p), -1);
  EXPECT_LT(rig.machine.Now() - after_play, 1ms);
  EXPECT_EQ(rig.host.Diagnostics().size(), 1u);
}

}  // namespace
}  // namespace hexavarion
