#pragma once
// WAV playback through the one sound buffer.
#include <cstdint>
#include <string_view>

#include "program/program.h"

namespace hexavarion {

// Starts playing the file's samples (after its 44-byte header) at rate_hz from the one
// sound buffer and returns while they play. Does nothing when SoundFlag is "N". A file that
// is missing or holds no samples plays nothing and is said once on the host's diagnostic
// line; the game goes on. A file longer than the buffer (32767 samples) plays chunk after
// chunk, each chunk waiting for the one before through DmaDone, so the call returns while
// the last chunk plays.
void PlayWav(Program& p, std::string_view name, int32_t rate_hz);

}  // namespace hexavarion
