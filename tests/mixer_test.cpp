// The mixer operations as the bytes they send: the register number to base + 4, then the
// value to or from base + 5, against a stand-in mixer at 280h and against the card.
#include <gtest/gtest.h>

#include <string>

#include "machine/testing/machine_probe.h"
#include "sound/mixer.h"
#include "sound_test_support.h"

namespace hexavarion {
namespace {

constexpr uint16_t kStandIn = 0x280;
constexpr uint16_t kIndex = kStandIn + 4;
constexpr uint16_t kData = kStandIn + 5;

struct StandInMixer : SoundRig {
  StandInMixer() {
    p.sound.SbBase = kStandIn;
    MachineProbe(machine).MapDevice(kStandIn, kStandIn + 0x0F, mixer);
  }
  PortRecorder mixer;
};

using PairOperation = void (*)(Program&, int16_t&, int16_t&, int16_t);

TEST(Mixer, VolumePairsPackLeftHighAndRightLowWithoutLimits) {
  struct Case {
    PairOperation operation;
    uint8_t index;
    int16_t right, left;
    uint8_t written;
  };
  int table_row = 0;
  for (const Case& c : {
           Case{MasterVolume, 0x22, 15, 15, 0xFF},  // the start-up's call
           Case{MasterVolume, 0x22, 16, 0, 0x10},   // right 16 carries into the left half
           Case{MasterVolume, 0x22, 3, 16, 0x03},   // left 16 is cut off
           Case{VoiceVolume, 0x04, 2, 1, 0x12},
           Case{FmVolume, 0x26, 4, 3, 0x34},
           Case{CdVolume, 0x28, 6, 5, 0x56},
           Case{LineVolume, 0x2E, 8, 7, 0x78},
       }) {
    SCOPED_TRACE("row " + std::to_string(++table_row));
    StandInMixer rig;
    int16_t right = c.right, left = c.left;
    c.operation(rig.p, right, left, 0);
    EXPECT_EQ(rig.mixer.writes, (std::vector<PortWrite>{{kIndex, c.index}, {kData, c.written}}));
    EXPECT_TRUE(rig.mixer.reads.empty());
  }
}

TEST(Mixer, VolumePairReadsTheDataPortOnceForEachHalf) {
  struct Case {
    PairOperation operation;
    uint8_t index;
  };
  int table_row = 0;
  for (const Case& c : {Case{MasterVolume, 0x22}, Case{VoiceVolume, 0x04}, Case{FmVolume, 0x26},
                        Case{CdVolume, 0x28}, Case{LineVolume, 0x2E}}) {
    SCOPED_TRACE("row " + std::to_string(++table_row));
    StandInMixer rig;
    rig.mixer.scripted[kData] = {0xA5, 0xA5};
    int16_t right = 0, left = 0;
    c.operation(rig.p, right, left, -1);
    EXPECT_EQ(left, 10);
    EXPECT_EQ(right, 5);
    EXPECT_EQ(rig.mixer.writes, (std::vector<PortWrite>{{kIndex, c.index}}));
    EXPECT_EQ(rig.mixer.reads, (std::vector<uint16_t>{kData, kData}));
  }
  // No mixer at all: the empty bus reads FFh, 15 and 15.
  SoundRig rig;
  rig.p.sound.SbBase = 0x240;
  int16_t right = 0, left = 0;
  MasterVolume(rig.p, right, left, 1);
  EXPECT_EQ(left, 15);
  EXPECT_EQ(right, 15);
}

TEST(Mixer, MicInputAndStereoKeepTheirBits) {
  struct Case {
    void (*call)(Program&);
    std::vector<PortWrite> written;
  };
  int table_row = 0;
  for (const Case& c : {
           Case{[](Program& p) { int16_t level = 20; MicVolume(p, level, 0); }, {{kIndex, 0x0A}, {kData, 0x04}}},
           Case{[](Program& p) { int16_t source = 6; InputSource(p, source, 0); }, {{kIndex, 0x0C}, {kData, 0x06}}},
           Case{[](Program& p) { int16_t source = 9; InputSource(p, source, 0); }, {{kIndex, 0x0C}, {kData, 0x01}}},
           Case{[](Program& p) { SetStereo(p, -1); }, {{kIndex, 0x0E}, {kData, 0x02}}},
           Case{[](Program& p) { SetStereo(p, 0); }, {{kIndex, 0x0E}, {kData, 0x00}}},
       }) {
    SCOPED_TRACE("row " + std::to_string(++table_row));
    StandInMixer rig;
    c.call(rig.p);
    EXPECT_EQ(rig.mixer.writes, c.written);
  }
  StandInMixer rig;
  rig.mixer.scripted[kData] = {0x2E, 0xF7};
  int16_t source = 0, level = 0;
  InputSource(rig.p, source, 1);
  MicVolume(rig.p, level, 1);
  EXPECT_EQ(source, 6);  // bits 2-1 of 2Eh, in place
  EXPECT_EQ(level, 7);   // bits 3-0 of F7h
}

TEST(Mixer, ProbeComparesRegisterD8WithFF) {
  for (const auto& [answer, flag] : {std::pair<uint8_t, int16_t>{0xFF, -1}, {0x00, 0}, {0xFE, 0}}) {
    StandInMixer rig;
    rig.mixer.scripted[kData] = {answer};
    EXPECT_EQ(MixerProbe(rig.p), flag);
    EXPECT_EQ(rig.mixer.writes, (std::vector<PortWrite>{{kIndex, 0xD8}}));
    EXPECT_EQ(rig.mixer.reads, (std::vector<uint16_t>{kData}));
  }
  SoundRig card;
  EXPECT_EQ(MixerProbe(card.p), -1);  // the card's mixer has no register D8h: it floats to FFh
}

TEST(Mixer, TheCardKeepsWhatTheOperationsWrite) {
  SoundRig rig;
  int16_t right = 15, left = 15;
  MasterVolume(rig.p, right, left, 0);
  EXPECT_EQ(MachineProbe(rig.machine).Sound().Mixer().MasterLevel(), 15);
  right = 2;
  left = 9;
  LineVolume(rig.p, right, left, 0);
  int16_t source = 7;
  InputSource(rig.p, source, 0);
  right = left = source = 0;
  LineVolume(rig.p, right, left, 1);
  InputSource(rig.p, source, 1);
  EXPECT_EQ(left, 9);
  EXPECT_EQ(right, 2);
  EXPECT_EQ(source, 6);
}

}  // namespace
}  // namespace hexavarion
