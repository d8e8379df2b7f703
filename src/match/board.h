#pragma once
// The board picture, the sprites captured from it, and the drawing on top of it.
#include <cstdint>

#include "program/program.h"

namespace hexavarion {

// Loads the board, captures the cover and the eight pegs, recolours index 15.
void PrepareBoard(Program& p);
// Sprite 0 (the cover) or 1..8 (a colour) at slot `position` (1..4) of row 0..9, by XOR.
void DrawPeg(Program& p, int16_t sprite, int16_t row, int16_t position);
// Kind 1 (right place, colour 69) or any other kind (right colour, colour 219).
void DrawPin(Program& p, int16_t kind, int16_t turn, int16_t pin);
// The four boxes inside the covers in colour 0.
void OpenCovers(Program& p);

}  // namespace hexavarion
