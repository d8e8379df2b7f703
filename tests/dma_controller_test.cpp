// The 8237 through its ports: the byte flip-flop, the count running down to its terminal
// count, the address wrapping within its page, and what a device's request gets.
#include <gtest/gtest.h>

#include "host/script/script_host.h"
#include "machine/machine.h"
#include "machine/testing/machine_probe.h"

namespace hexavarion {
namespace {

class DmaControllerTest : public ::testing::Test {
 protected:
  // Channel 1 as the game programs it: mask (0Ah 05h), clear the flip-flop (0Ch), mode,
  // address low and high (02h), page (83h), count low and high (03h), unmask (0Ah 01h).
  void ProgramChannel1(uint8_t mode, uint16_t address, uint8_t page, uint16_t count) {
    m.Out8(0x0A, 0x05);
    m.Out8(0x0C, 0x00);
    m.Out8(0x0B, mode);
    m.Out8(0x02, static_cast<uint8_t>(address & 0xFF));
    m.Out8(0x02, static_cast<uint8_t>(address >> 8));
    m.Out8(0x83, page);
    m.Out8(0x03, static_cast<uint8_t>(count & 0xFF));
    m.Out8(0x03, static_cast<uint8_t>(count >> 8));
    m.Out8(0x0A, 0x01);
  }
  uint16_t Read16(uint16_t port) {
    const uint8_t low = m.In8(port);
    return static_cast<uint16_t>(low | (m.In8(port) << 8));
  }

  ScriptHost host;
  Machine m{host, {}};
};

TEST_F(DmaControllerTest, RegistersGoThroughTheFlipFlopLowByteFirst) {
  ProgramChannel1(0x49, 0x239A, 0x01, 0x7FFE);
  m.Out8(0x0C, 0x00);
  EXPECT_EQ(Read16(0x02), 0x239A);
  EXPECT_EQ(Read16(0x03), 0x7FFE);
  EXPECT_EQ(m.In8(0x83), 0x01);
  // One stray read leaves the flip-flop on the high byte, so pairs come swapped until it
  // is cleared.
  m.In8(0x03);
  EXPECT_EQ(Read16(0x03), 0xFE7F);
  m.Out8(0x0C, 0x00);
  EXPECT_EQ(Read16(0x03), 0x7FFE);
}

TEST_F(DmaControllerTest, ChannelsKeepTheirOwnRegistersAndPages) {
  // Channel 0: address 00h, count 01h, page 87h; channel 3: 06h, 07h, 82h.
  m.Out8(0x0C, 0x00);
  m.Out8(0x00, 0x11);
  m.Out8(0x00, 0x22);
  m.Out8(0x07, 0x33);
  m.Out8(0x07, 0x44);
  m.Out8(0x87, 0x05);
  m.Out8(0x82, 0x06);
  EXPECT_EQ(Read16(0x00), 0x2211);
  EXPECT_EQ(Read16(0x07), 0x4433);
  EXPECT_EQ(Read16(0x03), 0x0000);
  EXPECT_EQ(m.In8(0x87), 0x05);
  EXPECT_EQ(m.In8(0x82), 0x06);
  EXPECT_EQ(m.In8(0x81), 0x00);
}

TEST_F(DmaControllerTest, CountRunsDownToFFFFAndTheChannelStops) {
  // Three bytes (count 2) at page 2, address 1234h: physical 21234h.
  m.Ram()[0x21234] = 0xA1;
  m.Ram()[0x21235] = 0xA2;
  m.Ram()[0x21236] = 0xA3;
  m.Ram()[0x21237] = 0xA4;
  ProgramChannel1(0x49, 0x1234, 0x02, 2);
  EXPECT_EQ(MachineProbe(m).Dma().ReadForDevice(1), 0xA1);
  EXPECT_EQ(Read16(0x03), 1);
  EXPECT_EQ(MachineProbe(m).Dma().ReadForDevice(1), 0xA2);
  EXPECT_EQ(MachineProbe(m).Dma().ReadForDevice(1), 0xA3);
  EXPECT_EQ(Read16(0x03), 0xFFFF);
  EXPECT_EQ(Read16(0x02), 0x1237);
  EXPECT_EQ(MachineProbe(m).Dma().ReadForDevice(1), std::nullopt);
  EXPECT_EQ(Read16(0x03), 0xFFFF);
}

TEST_F(DmaControllerTest, TheAddressWrapsWithinItsPage) {
  // Page 3, address FFFFh, two bytes: 3FFFFh, then 30000h (not 40000h).
  m.Ram()[0x3FFFF] = 0x01;
  m.Ram()[0x30000] = 0x02;
  m.Ram()[0x40000] = 0x03;
  ProgramChannel1(0x49, 0xFFFF, 0x03, 1);
  EXPECT_EQ(MachineProbe(m).Dma().ReadForDevice(1), 0x01);
  EXPECT_EQ(MachineProbe(m).Dma().ReadForDevice(1), 0x02);
}

TEST_F(DmaControllerTest, RequestsGetNothingMaskedTheOtherWayOrOnAnotherChannel) {
  EXPECT_EQ(MachineProbe(m).Dma().ReadForDevice(1), std::nullopt);  // masked since power-on
  ProgramChannel1(0x45, 0x0000, 0x02, 10);            // 45h: device to memory
  EXPECT_EQ(MachineProbe(m).Dma().ReadForDevice(1), std::nullopt);
  EXPECT_EQ(MachineProbe(m).Dma().ReadForDevice(3), std::nullopt);
  ProgramChannel1(0x49, 0x0000, 0x02, 10);  // 49h: memory to device
  EXPECT_FALSE(MachineProbe(m).Dma().WriteForDevice(1, 0x80));
  m.Out8(0x0A, 0x05);  // masked again
  EXPECT_EQ(MachineProbe(m).Dma().ReadForDevice(1), std::nullopt);
  ProgramChannel1(0x49, 0x0000, 0x02, 10);
  m.Out8(0x0D, 0x00);  // master clear masks every channel
  EXPECT_EQ(MachineProbe(m).Dma().ReadForDevice(1), std::nullopt);
}

TEST_F(DmaControllerTest, RecordingWritesMemoryAndCountsDown) {
  ProgramChannel1(0x45, 0x0010, 0x02, 1);
  EXPECT_TRUE(MachineProbe(m).Dma().WriteForDevice(1, 0x7A));
  EXPECT_TRUE(MachineProbe(m).Dma().WriteForDevice(1, 0x7B));
  EXPECT_FALSE(MachineProbe(m).Dma().WriteForDevice(1, 0x7C));
  EXPECT_EQ(m.Ram()[0x20010], 0x7A);
  EXPECT_EQ(m.Ram()[0x20011], 0x7B);
  EXPECT_EQ(m.Ram()[0x20012], 0x00);
  EXPECT_EQ(Read16(0x03), 0xFFFF);
}

TEST_F(DmaControllerTest, ProgrammingTheChannelIsCountedForTheDevice) {
  const uint64_t before = MachineProbe(m).Dma().Programming(1);
  m.Out8(0x0A, 0x01);  // unmasking alone changes nothing of the set-up
  EXPECT_EQ(MachineProbe(m).Dma().Programming(1), before);
  m.Out8(0x0A, 0x05);
  EXPECT_GT(MachineProbe(m).Dma().Programming(1), before);
  const uint64_t masked = MachineProbe(m).Dma().Programming(1);
  m.Out8(0x07, 0x00);  // channel 3's count is not channel 1's
  EXPECT_EQ(MachineProbe(m).Dma().Programming(1), masked);
}

}  // namespace
}  // namespace hexavarion
