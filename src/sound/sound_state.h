#pragma once
// The sound card settings and the DMA layer's memory of the channel programmed last.
#include <cstdint>

namespace hexavarion {

struct SoundState {
  int16_t SbBase = 0;  // the card's base I/O port, from BLASTER
  int16_t SbIrq = 0;   // its interrupt line; only checked at start-up
  int16_t SbDma = 0;   // its 8-bit DMA channel
  int16_t DmaCountPort = 0;  // count register port of the channel programmed last
};

}  // namespace hexavarion
