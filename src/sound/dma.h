#pragma once
// Single-cycle DMA transfers between memory and the DSP.
#include <cstdint>

#include "program/program.h"

namespace hexavarion {

// Starts playing `length` bytes (1 to 65536) from segment:offset at `rate` Hz and returns at
// once, while the card plays; the bytes are read from memory as they are due. Up to
// 22999 Hz the card's normal mode; above, its high-speed mode when DspVersion is 3.0 or more,
// else the message "You need a Sound Blaster with a DSP v3.x+ to play at high speed." on the
// screen and no transfer. A channel SbDma outside 0 to 3 prints "DMA channels 0-3 only are
// supported." and starts nothing. The DSP writes wait as WriteDsp does.
void DmaPlay(Program& p, int32_t segment, int32_t offset, int32_t length, int32_t rate);
// The same from the card into memory; a refused channel prints nothing. Only the tests call it.
void DmaRecord(Program& p, int32_t segment, int32_t offset, int32_t length, int32_t rate);
// -1 when the transfer programmed last has ended, else 0; never waits. Also -1 when nothing
// was started, when no card answered, and once the transfer's own length at its rate and
// 50 ms more have passed without the count running out (a wrong D setting), said once on the
// host's diagnostic line: a loop on DmaDone always ends.
int16_t DmaDone(Program& p);

}  // namespace hexavarion
