#pragma once
// The keyboard as the game reads it: one waiting key, never a wait.
#include <string>

#include "machine/machine.h"

namespace hexavarion {

// The next waiting key without waiting: "" when none, one character, or "\0" + scan code
// for a key without a character.
std::string ReadKey(Machine& machine);

}  // namespace hexavarion
