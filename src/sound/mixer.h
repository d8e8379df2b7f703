#pragma once
// The mixer's registers, through base + 4 (index) and base + 5 (data).
#include <cstdint>

#include "program/program.h"

namespace hexavarion {

// Each routine selects its register at base + 4 and reads or writes base + 5: two or three
// port accesses, no waiting. A card that does not answer reads FFh, so a read then gives 15
// for each half and MixerProbe -1.

// Volume pairs, 0 to 15 each: read when `read` is not 0 (right and left are outputs), else
// written as left x 16 + right. The game sets only the master volume; the others only the
// tests call.
void VoiceVolume(Program& p, int16_t& right, int16_t& left, int16_t read);
void MasterVolume(Program& p, int16_t& right, int16_t& left, int16_t read);
void FmVolume(Program& p, int16_t& right, int16_t& left, int16_t read);
void CdVolume(Program& p, int16_t& right, int16_t& left, int16_t read);
void LineVolume(Program& p, int16_t& right, int16_t& left, int16_t read);
// The microphone's level, the low four bits of register 0Ah. Only the tests call it.
void MicVolume(Program& p, int16_t& level, int16_t read);
// The recording source, bits 2-1 of register 0Ch (0, 2, 4 or 6). Only the tests call it.
void InputSource(Program& p, int16_t& source, int16_t read);
// Stereo output on (bit 1 of register 0Eh) for any value but 0. Only the tests call it.
void SetStereo(Program& p, int16_t stereo);
// -1 when register D8h reads FFh, else 0. Only the tests call it.
int16_t MixerProbe(Program& p);

}  // namespace hexavarion
