#pragma once
// The VGA's DAC as the game programs it: an entry number to the write index, then red, green
// and blue in turn to the data port, 6 bits each; the index moves on after blue.
#include <cstdint>

#include "machine/machine.h"

namespace hexavarion {

inline constexpr uint16_t kDacWriteIndex = 0x3C8;
inline constexpr uint16_t kDacData = 0x3C9;

// Programs one entry: its number, then red, green and blue, four port writes.
inline void WriteDacEntry(Machine& machine, uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  machine.Out8(kDacWriteIndex, index);
  machine.Out8(kDacData, red);
  machine.Out8(kDacData, green);
  machine.Out8(kDacData, blue);
}

}  // namespace hexavarion
