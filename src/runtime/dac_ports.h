#pragma once
// The VGA's DAC as the game programs it: an entry number to the write index, then red, green
// and blue in turn to the data port, 6 bits each; the index moves on after blue.
#include <cstdint>

namespace hexavarion {

inline constexpr uint16_t kDacWriteIndex = 0x3C8;
inline constexpr uint16_t kDacData = 0x3C9;

}  // namespace hexavarion
