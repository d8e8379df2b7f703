#pragma once
#include "program/program.h"

namespace hexavarion {

// One match from the board to a win, a loss or an abandon. Returns to the title menu's loop,
// which shows the title anew.
void PlayMatch(Program& p);

}  // namespace hexavarion
