#pragma once
// The first 8237 DMA controller: the four 8-bit channels and their page registers.
#include <cstdint>
#include <optional>

#include "machine/io_bus.h"
#include "machine/memory.h"

namespace hexavarion {

class DmaController : public IoDevice {
 public:
  DmaController(IoBus& bus, Memory& memory);

  // A device's request on `channel` for a memory-to-device transfer: one byte read from
  // memory now. Nothing when the channel is masked, programmed the other way, or done.
  std::optional<uint8_t> ReadForDevice(int channel);

  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

 private:
  Memory& memory_;
};

}  // namespace hexavarion
