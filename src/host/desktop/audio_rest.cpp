// The desktop: a device that stays open is SDL's disk driver, whose file must keep all of a
// run; it does not rest.
#include "host/sdl/audio_rest.h"

namespace hexavarion {

void RestAudioOutput(bool) {}

}  // namespace hexavarion
