#pragma once
#include <cstdint>

#include "program/program.h"

namespace hexavarion {

// What a pick gives the match: the colour chosen, or the wish to abandon.
struct Pick {
  int16_t PickedColour = 0;  // 1..8 once chosen; the caller clears it before each pick
  int16_t AbandonFlag = 0;   // 1 after Escape
};

// Polls the keyboard and the mouse until a peg of the palette bar is chosen and confirmed by
// the left button, or Escape is read.
void PickColour(Program& p, Pick& pick);

}  // namespace hexavarion
