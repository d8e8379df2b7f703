#pragma once
// The board's sprites: the cover and the eight colour pegs, captured anew at every match.
#include <array>
#include <cstdint>

namespace hexavarion {

using SpriteBuffer = std::array<int16_t, 501>;  // width x 8, height, then the pixel bytes

struct BoardState {
  std::array<SpriteBuffer, 9> PegSprite{};  // 0 the cover, 1..8 the colours of the bar
};

}  // namespace hexavarion
