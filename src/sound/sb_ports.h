#pragma once
// The card's ports, counted from SbBase.
#include <cstdint>

#include "program/program.h"

namespace hexavarion {

inline constexpr int16_t kMixerIndexPort = 0x04;
inline constexpr int16_t kMixerDataPort = 0x05;
inline constexpr int16_t kDspResetPort = 0x06;
inline constexpr int16_t kDspReadDataPort = 0x0A;
inline constexpr int16_t kDspWritePort = 0x0C;  // reads: write-buffer status
inline constexpr int16_t kDspReadStatusPort = 0x0E;

inline uint16_t SbPort(const Program& p, int16_t offset) { return static_cast<uint16_t>(p.sound.SbBase + offset); }

}  // namespace hexavarion
