#pragma once
// Single-cycle DMA transfers between memory and the DSP.
#include <cstdint>

#include "program/program.h"

namespace hexavarion {

void DmaPlay(Program& p, int32_t segment, int32_t offset, int32_t length, int32_t rate);
void DmaRecord(Program& p, int32_t segment, int32_t offset, int32_t length, int32_t rate);
// -1 when the transfer programmed last has ended, else 0.
int16_t DmaDone(Program& p);

}  // namespace hexavarion
