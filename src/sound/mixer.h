#pragma once
// The mixer's registers, through base + 4 (index) and base + 5 (data).
#include <cstdint>

#include "program/program.h"

namespace hexavarion {

// Volume pairs: read when `read` is not 0 (right and left are outputs), else write.
void VoiceVolume(Program& p, int16_t& right, int16_t& left, int16_t read);
void MasterVolume(Program& p, int16_t& right, int16_t& left, int16_t read);
void FmVolume(Program& p, int16_t& right, int16_t& left, int16_t read);
void CdVolume(Program& p, int16_t& right, int16_t& left, int16_t read);
void LineVolume(Program& p, int16_t& right, int16_t& left, int16_t read);
void MicVolume(Program& p, int16_t& level, int16_t read);
void InputSource(Program& p, int16_t& source, int16_t read);
void SetStereo(Program& p, int16_t stereo);
int16_t MixerProbe(Program& p);

}  // namespace hexavarion
