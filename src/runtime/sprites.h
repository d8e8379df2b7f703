#pragma once
// Sprites: a screen rectangle captured into a buffer of words and combined back by
// exclusive or. Coordinates as for the screen services (runtime/screen.h).
#include <cstdint>
#include <span>

#include "program/program.h"

namespace hexavarion {

// Copies the rectangle into `buffer` as width x 8, height, then the bytes row by row, two to
// a word, the first in the low half. No clipping: a row past x = 319 reads on into the next.
// A buffer too small for the rectangle: "Illegal function call".
void CaptureSprite(Program& p, int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::span<int16_t> buffer);
// Combines a captured sprite into the screen by exclusive or, top-left corner at (x, y). A
// lower-right corner off the screen: "Illegal function call".
void XorSprite(Program& p, int16_t x, int16_t y, std::span<const int16_t> buffer);

}  // namespace hexavarion
