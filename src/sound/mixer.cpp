// Placeholder bodies until the sound layer lands.
#include "sound/mixer.h"

namespace hexavarion {

void VoiceVolume(Program&, int16_t&, int16_t&, int16_t) {}
void MasterVolume(Program&, int16_t&, int16_t&, int16_t) {}
void FmVolume(Program&, int16_t&, int16_t&, int16_t) {}
void CdVolume(Program&, int16_t&, int16_t&, int16_t) {}
void LineVolume(Program&, int16_t&, int16_t&, int16_t) {}
void MicVolume(Program&, int16_t&, int16_t) {}
void InputSource(Program&, int16_t&, int16_t) {}
void SetStereo(Program&, int16_t) {}
int16_t MixerProbe(Program&) { return 0; }

}  // namespace hexavarion
