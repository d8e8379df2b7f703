#pragma once
#include "program/program.h"

namespace hexavarion {

// The title picture, its music when due, the five menu lines and the poll loop. Never
// returns: a match and the credits come back into its loop; EXIT ends the program.
[[noreturn]] void TitleMenu(Program& p);

}  // namespace hexavarion
