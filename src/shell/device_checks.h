#pragma once
#include "program/program.h"

namespace hexavarion {

// Reads the card settings and refuses to run without them, switches the speaker on, sets
// the master volume, builds the mouse thunk and refuses to run without a mouse.
void CheckDevices(Program& p);

}  // namespace hexavarion
