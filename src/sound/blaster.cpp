// Placeholder bodies until the sound layer lands.
#include "sound/blaster.h"

namespace hexavarion {

void ReadBlasterSettings(Program&, int16_t&, int16_t&, int16_t&) {}
int16_t ResetDsp(Program&) { return 0; }
void WriteDsp(Program&, int16_t) {}
int16_t ReadDsp(Program&) { return 0; }
float DspVersion(Program&) { return 0; }
void SetSpeaker(Program&, int16_t) {}
void SetDmaRunning(Program&, int16_t) {}
void PlayByte(Program&, int16_t) {}
int16_t RecordByte(Program&) { return 0; }

}  // namespace hexavarion
