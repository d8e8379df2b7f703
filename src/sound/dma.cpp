// Placeholder bodies until the sound layer lands.
#include "sound/dma.h"

namespace hexavarion {

void DmaPlay(Program&, int32_t, int32_t, int32_t, int32_t) {}
void DmaRecord(Program&, int32_t, int32_t, int32_t, int32_t) {}
int16_t DmaDone(Program&) { return -1; }

}  // namespace hexavarion
