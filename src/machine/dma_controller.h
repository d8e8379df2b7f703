#pragma once
// The first 8237 DMA controller: the four 8-bit channels and their page registers.
//
// A channel moves one byte per request of its device, between the device and memory at
// page x 65536 + address. The address counts up and wraps within its 64 KiB page, as the
// 8237's 16-bit address register does (the page register does not carry). The count counts
// down; the byte transferred while it is 0 is the last one: the count then reads FFFFh and
// the channel masks itself (terminal count without auto-initialisation).
#include <array>
#include <cstdint>
#include <optional>

#include "machine/io_bus.h"
#include "machine/memory.h"

namespace hexavarion {

class DmaController : public IoDevice {
 public:
  static constexpr int kChannels = 4;

  DmaController(IoBus& bus, Memory& memory);

  // A device's request on `channel` for a memory-to-device transfer: one byte read from
  // memory now. Nothing when the channel is masked, programmed the other way, or done.
  std::optional<uint8_t> ReadForDevice(int channel);
  // A device's request for a device-to-memory transfer: the byte is written to memory now.
  // False, and nothing written, when the channel is masked, programmed the other way, or done.
  bool WriteForDevice(int channel, uint8_t value);

  // Counts each time the program touches the channel's set-up (mode, address, count, page,
  // its mask set, a master clear). A device compares it with the value at the start of its transfer
  // to find that the transfer it was running has been cut.
  uint64_t Programming(int channel) const;

  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

 private:
  // Bits 3-2 of the mode byte: which way the bytes go.
  enum class Direction : uint8_t { Verify = 0, ToMemory = 1, FromMemory = 2, Illegal = 3 };

  struct Channel {
    uint16_t base_address = 0;  // as programmed
    uint16_t base_count = 0;
    uint16_t address = 0;  // current, moves with each byte
    uint16_t count = 0;
    uint8_t page = 0;
    uint8_t mode = 0;
    bool masked = true;  // every channel is masked at power-on
    uint64_t programming = 0;
  };

  Channel* Ready(int channel, Direction direction);
  static uint32_t PhysicalAddress(const Channel& channel);
  static void Step(Channel& channel);
  void WriteRegister(uint16_t& base, uint16_t& current, uint8_t value);
  uint8_t ReadRegister(uint16_t value);
  void Reprogrammed(Channel& channel) { ++channel.programming; }

  Memory& memory_;
  std::array<Channel, kChannels> channels_{};
  bool high_byte_next_ = false;  // the byte flip-flop: low byte first after a clear
};

}  // namespace hexavarion
