// Writes the game's sound files: a 44-byte RIFF header (a 16-byte fmt chunk and the data
// chunk, nothing else) and unsigned 8-bit mono samples. The game skips the header and plays
// the bytes at the rate it chooses itself, so the header's rate must name that same rate.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace hexavarion::tools {

// The game plays at most one buffer of 32767 bytes per file in one piece; a file of exactly
// 32767 samples is followed by a whole buffer of zero bytes, so sounds stay below that.
inline constexpr std::size_t kMaxSamples = 32766;

// Returns false when the file cannot be written or the sound is empty or too long.
bool WriteWav(const std::string& path, uint32_t rate_hz, std::span<const uint8_t> samples);

}  // namespace hexavarion::tools
