#pragma once
// The sound card's settings and the DSP's byte protocol.
#include <cstdint>

#include "program/program.h"

namespace hexavarion {

// Reads BLASTER: A (hexadecimal base port), I (IRQ digit), D (DMA digit); a field that is
// missing leaves its argument as it was.
void ReadBlasterSettings(Program& p, int16_t& dma, int16_t& base, int16_t& irq);
int16_t ResetDsp(Program& p);
void WriteDsp(Program& p, int16_t value);
int16_t ReadDsp(Program& p);
float DspVersion(Program& p);
void SetSpeaker(Program& p, int16_t on);
void SetDmaRunning(Program& p, int16_t running);
void PlayByte(Program& p, int16_t sample);
int16_t RecordByte(Program& p);

}  // namespace hexavarion
