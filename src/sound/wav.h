#pragma once
// WAV playback through the one sound buffer.
#include <cstdint>
#include <string_view>

#include "program/program.h"

namespace hexavarion {

// Starts playing the file's samples (after its 44-byte header) at rate_hz and returns while
// they play. Does nothing when SoundFlag is "N".
void PlayWav(Program& p, std::string_view name, int32_t rate_hz);

}  // namespace hexavarion
