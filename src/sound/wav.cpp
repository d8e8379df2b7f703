// Placeholder body until the sound layer lands.
#include "sound/wav.h"

namespace hexavarion {

void PlayWav(Program&, std::string_view, int32_t) {}

}  // namespace hexavarion
