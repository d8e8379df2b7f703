#pragma once
// The program's entry: start-up, the title menu, and the end carried back as a result.
#include <string>

#include "machine/machine.h"

namespace hexavarion {

struct ProgramResult {
  int status = 0;
  std::string output;  // for standard output: the text screen the program left
  std::string errors;  // for standard error: the error report, if any
};

// Runs the whole program on the machine until it ends, by EXIT, a refusal at start-up, an
// error report or the close button.
ProgramResult RunHexavarion(Machine& machine);

}  // namespace hexavarion
