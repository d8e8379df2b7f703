#pragma once
// The ISA I/O bus: each device registers the ports it decodes. An undecoded port reads FFh
// and ignores writes, as an empty bus does, so a program that talks to a card at the wrong
// base port sees what it would see on real hardware.
#include <array>
#include <cstdint>

namespace hexavarion {

class IoDevice {
 public:
  virtual ~IoDevice() = default;
  // Called for every IN from a port the device registered.
  virtual uint8_t In(uint16_t port) = 0;
  // Called for every OUT to a port the device registered.
  virtual void Out(uint16_t port, uint8_t value) = 0;
};

class IoBus {
 public:
  // Routes ports first..last (inclusive) to the device, which must outlive the bus.
  void Map(uint16_t first, uint16_t last, IoDevice& device);
  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value);

 private:
  std::array<IoDevice*, 65536> devices_{};
};

}  // namespace hexavarion
