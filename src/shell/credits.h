#pragma once
#include "program/program.h"

namespace hexavarion {

// Four credits screens over the title picture, each faded three times, each ended by a key.
void ShowCredits(Program& p);

}  // namespace hexavarion
