#pragma once
// For tests, fuzz targets and benchmarks only: the devices behind the machine's ports and
// interrupts, to look at their state and to put stand-ins on the bus. The game reaches the
// machine through its ports, memory and services alone; the build fails if a file of the
// game includes this.
#include <cstdint>

#include "machine/machine.h"

namespace hexavarion {

class MachineProbe {
 public:
  explicit MachineProbe(Machine& machine) : machine_(machine) {}

  Int33Driver& Mouse() { return machine_.mouse_; }
  Keyboard& Keys() { return machine_.keyboard_; }
  SoundCard& Sound() { return machine_.sound_card_; }
  DmaController& Dma() { return machine_.dma_; }

  // Puts a device on the bus at ports first..last in place of what decoded them: a probe of
  // what the game writes, or a stand-in card. The device must outlive the machine.
  void MapDevice(uint16_t first, uint16_t last, IoDevice& device) { machine_.bus_.Map(first, last, device); }

 private:
  Machine& machine_;
};

}  // namespace hexavarion
