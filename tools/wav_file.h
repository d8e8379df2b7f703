// Writes the game's sound files: a 44-byte RIFF header (a 16-byte fmt chunk and the data
// chunk, nothing else) and unsigned 8-bit mono samples. The game skips the header and plays
// the bytes at the rate it chooses itself, so the header's rate must name that same rate.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace hexavarion::tools {

// The game plays at most one buffer of 32767 bytes per file in one piece; a file of exactly
// 32767 samples is followed by a whole buffer of zero bytes, so sounds stay below that.
inline constexpr std::size_t kMaxSamples = 32766;

// Every sound of the game is made this loud: the RMS level of its samples (80h as 0, as sox's
// `stats` reports it), in dB of full scale. Speech, music and jingles then sound alike in
// loudness; a sound whose peaks would pass kPeakLimitDb is made as loud as they allow.
inline constexpr double kLoudnessDb = -18.5;
inline constexpr double kPeakLimitDb = -0.5;

// The RMS level of unsigned 8-bit samples in dB of full scale (-inf for silence).
double LoudnessDb(std::span<const uint8_t> samples);
// The samples scaled about 80h to kLoudnessDb, or as near as kPeakLimitDb allows.
std::vector<uint8_t> MatchLoudness(std::span<const uint8_t> samples);

// Returns false when the file cannot be written or the sound is empty or too long.
bool WriteWav(const std::string& path, uint32_t rate_hz, std::span<const uint8_t> samples);

}  // namespace hexavarion::tools
