// The BLASTER settings and the DSP's byte protocol, checked as the bytes on the ports: a
// stand-in DSP at 280h records what is written and answers from a script.
#include <gtest/gtest.h>

#include <string>

#include "machine/testing/machine_probe.h"
#include "sound/blaster.h"
#include "sound_test_support.h"

namespace hexavarion {
namespace {

using namespace std::chrono_literals;

constexpr uint16_t kStandIn = 0x280;

struct StandInDsp : SoundRig {
  StandInDsp() {
    p.sound.SbBase = kStandIn;
    MachineProbe(machine).MapDevice(kStandIn, kStandIn + 0x0F, dsp);
    AnswerAsDsp(dsp, kStandIn);
  }
  PortRecorder dsp;
};

TEST(ReadBlasterSettings, ReadsEachFieldByItsRules) {
  struct Case {
    const char* blaster;
    int16_t dma, base, irq;  // what the arguments hold before, then after
    int16_t want_dma, want_base, want_irq;
  };
  for (const Case& c : {
           Case{"A220 I5 D1 H5 P330 T6", 0, 0, 0, 1, 0x220, 5},
           Case{"A220 I10 D1", 0, 0, 0, 1, 0x220, 1},  // one digit only
           Case{"a220 i5 d1", 0, 0, 0, 0, 0, 0},       // small letters start nothing
           Case{"A220 I5 D1 A", 0, 0, 0, 1, 0, 5},     // A at the end reads no digit: 0
           Case{"A220 A240 I7 D3", 0, 0, 0, 3, 0x240, 7},  // the last occurrence wins
           Case{"A220 I5", 7, 0, 0, 7, 0x220, 5},          // no D: the channel keeps its value
           Case{"A2X0", 0, 0, 0, 0, 2, 0},                 // digits stop at the X
           Case{"AD5 I7", 0, 0, 0, 5, 0xD5, 7},  // the D inside A's digits is examined too
           Case{"IA", 9, 9, 9, 9, 0, 0},         // I reads A: not a digit, 0
           Case{"A2200", 0, 0, 0, 0, 0x220, 0},  // at most three digits
       }) {
    SCOPED_TRACE(c.blaster);
    SoundRig rig({.environment = {{"BLASTER", c.blaster}}});
    int16_t dma = c.dma, base = c.base, irq = c.irq;
    ReadBlasterSettings(rig.p, dma, base, irq);
    EXPECT_EQ(dma, c.want_dma) << c.blaster;
    EXPECT_EQ(base, c.want_base) << c.blaster;
    EXPECT_EQ(irq, c.want_irq) << c.blaster;
  }
}

TEST(ReadBlasterSettings, MissingOrEmptyWritesNothing) {
  for (const bool set : {false, true}) {
    ScriptHost::Options options;
    if (set) options.environment["BLASTER"] = "";
    SoundRig rig(options);
    int16_t dma = 4, base = 5, irq = 6;
    ReadBlasterSettings(rig.p, dma, base, irq);
    EXPECT_EQ(dma, 4);
    EXPECT_EQ(base, 5);
    EXPECT_EQ(irq, 6);
  }
}

TEST(Dsp, CommandBytesAreTheLowEightBits) {
  struct Case {
    void (*call)(Program&);
    std::vector<uint8_t> sent;
  };
  int table_row = 0;
  for (const Case& c : {
           Case{[](Program& p) { WriteDsp(p, 300); }, {0x2C}},
           Case{[](Program& p) { SetSpeaker(p, -1); }, {0xD1}},
           Case{[](Program& p) { SetSpeaker(p, 1); }, {0xD1}},
           Case{[](Program& p) { SetSpeaker(p, 0); }, {0xD3}},
           Case{[](Program& p) { SetDmaRunning(p, -1); }, {0xD4}},
           Case{[](Program& p) { SetDmaRunning(p, 0); }, {0xD0}},
           Case{[](Program& p) { PlayByte(p, 0x1A5); }, {0x10, 0xA5}},
       }) {
    SCOPED_TRACE("row " + std::to_string(++table_row));
    StandInDsp rig;
    c.call(rig.p);
    std::vector<uint8_t> sent;
    for (const PortWrite& w : rig.dsp.writes) {
      EXPECT_EQ(w.port, kStandIn + 0x0C);
      sent.push_back(w.value);
    }
    EXPECT_EQ(sent, c.sent);
  }
}

TEST(Dsp, WriteWaitsForTheBufferAndReadForData) {
  StandInDsp rig;
  // Write status: busy twice (bit 7 set), then ready.
  rig.dsp.scripted[kStandIn + 0x0C] = {0x80, 0xFF, 0x7F};
  WriteDsp(rig.p, 0x40);
  EXPECT_EQ(rig.dsp.reads, (std::vector<uint16_t>{0x28C, 0x28C, 0x28C}));
  // Read status: nothing twice, then a byte; the byte is 9Ch.
  rig.dsp.reads.clear();
  rig.dsp.scripted[kStandIn + 0x0E] = {0x00, 0x7F, 0x80};
  rig.dsp.scripted[kStandIn + 0x0A] = {0x9C};
  EXPECT_EQ(ReadDsp(rig.p), 0x9C);
  EXPECT_EQ(rig.dsp.reads, (std::vector<uint16_t>{0x28E, 0x28E, 0x28E, 0x28A}));
}

TEST(Dsp, RecordByteSendsTwentyAndGivesTheByteRead) {
  StandInDsp rig;
  rig.dsp.scripted[kStandIn + 0x0A] = {0x7E};
  EXPECT_EQ(RecordByte(rig.p), 0x7E);
  EXPECT_EQ(rig.dsp.writes, (std::vector<PortWrite>{{0x28C, 0x20}}));
}

TEST(Dsp, VersionIsTheDecimalTextOfItsTwoBytes) {
  struct Case {
    uint8_t major, minor;
    float version;
  };
  int table_row = 0;
  for (const Case& c : {Case{4, 5, 4.5f}, Case{2, 1, 2.1f}, Case{3, 10, 3.1f}, Case{3, 2, 3.2f}, Case{4, 13, 4.13f},
                        Case{3, 0, 3.0f}}) {
    SCOPED_TRACE("row " + std::to_string(++table_row));
    StandInDsp rig;
    rig.dsp.scripted[kStandIn + 0x0A] = {c.major, c.minor};
    EXPECT_EQ(DspVersion(rig.p), c.version) << int{c.major} << "," << int{c.minor};
    EXPECT_EQ(rig.dsp.writes, (std::vector<PortWrite>{{0x28C, 0xE1}}));
  }
}

TEST(Dsp, ResetIsOneThenZeroAndLooksForAA) {
  struct Case {
    uint8_t status, data;
    int16_t answer;
  };
  int table_row = 0;
  for (const Case& c : {Case{0x80, 0xAA, -1}, Case{0x00, 0xAA, 0}, Case{0xFF, 0xFF, 0}}) {
    SCOPED_TRACE("row " + std::to_string(++table_row));
    StandInDsp rig;
    rig.dsp.scripted[kStandIn + 0x0E] = {c.status};
    rig.dsp.scripted[kStandIn + 0x0A] = {c.data};
    EXPECT_EQ(ResetDsp(rig.p), c.answer);
    EXPECT_EQ(rig.dsp.writes, (std::vector<PortWrite>{{0x286, 1}, {0x286, 0}}));
    EXPECT_EQ(rig.dsp.reads, (std::vector<uint16_t>{0x286, 0x286, 0x286, 0x286, 0x28E, 0x28A}));
  }
  SoundRig real;
  EXPECT_EQ(ResetDsp(real.p), -1);
  EXPECT_EQ(DspVersion(real.p), 3.2f);  // the card's 3.02, read by the text rule
}

TEST(Dsp, NoCardAtTheBaseGivesUpOnceAndSaysSo) {
  // BLASTER names 240h, where nothing answers: the bus reads FFh, the write status never
  // clears. The first wait gives up after its bound; every later call returns at once.
  SoundRig rig;
  rig.p.sound.SbBase = 0x240;
  const EmuTime start = rig.machine.Now();
  SetSpeaker(rig.p, -1);
  const EmuTime first_call = rig.machine.Now() - start;
  EXPECT_GE(first_call, 10ms);
  EXPECT_LT(first_call, 12ms);
  const EmuTime later = rig.machine.Now();
  WriteDsp(rig.p, 0x14);
  EXPECT_EQ(ReadDsp(rig.p), 0);
  EXPECT_EQ(rig.machine.Now(), later);
  ASSERT_EQ(rig.host.Diagnostics().size(), 1u);
  EXPECT_NE(rig.host.Diagnostics()[0].find("240h"), std::string::npos);
}

TEST(Dsp, ADspThatNeverOffersAByteIsBoundedToo) {
  StandInDsp rig;
  rig.dsp.standing[kStandIn + 0x0E] = 0x00;
  EXPECT_EQ(ReadDsp(rig.p), 0);
  EXPECT_EQ(DspVersion(rig.p), 0.0f);
  EXPECT_EQ(rig.host.Diagnostics().size(), 1u);
}

}  // namespace
}  // namespace hexavarion
